/*
 * Passes each call on to the outer observer after noting the result, the progress and which step
 * is running.
 */
#include "link/TransferTally.h"

namespace tarnex {

void TransferTally::ShowLabel(const std::string& text, LabelColour colour)
{
    // Adds the finished step's progress to the total before the position is reset; only
    // programming labels count onward.
    written_ = BytesWritten();
    writing_ = false;
    for (const AreaInfo& block : kTransferBlocks)
        writing_ = writing_ || text == ProgrammingLabel(block.transferBlock);
    position_ = 0;
    outer_.ShowLabel(text, colour);
}

void TransferTally::ShowResult(const TransferResult& result)
{
    result_ = result;
    outer_.ShowResult(result);
}

void TransferTally::ShowProgress(int position, int maximum)
{
    position_ = position;
    outer_.ShowProgress(position, maximum);
}

} // namespace tarnex
