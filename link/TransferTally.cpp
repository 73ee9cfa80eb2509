#include "link/TransferTally.h"

namespace tarnex {

void TransferTally::ShowLabel(const std::string& text, LabelColour colour)
{
    if (colour != LabelColour::Unchanged) {
        result_ = text;
        resultColour_ = colour;
    } else {
        written_ = BytesWritten();
        writing_ = false;
        for (const AreaInfo& block : kTransferBlocks)
            writing_ = writing_ || text == ProgrammingLabel(block.transferBlock);
        position_ = 0;
    }
    outer_.ShowLabel(text, colour);
}

void TransferTally::ShowProgress(int position, int maximum)
{
    position_ = position;
    outer_.ShowProgress(position, maximum);
}

} // namespace tarnex
