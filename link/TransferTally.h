#pragma once
// An observer in front of another that notes what the journal wants from a transfer:
// its result label and how many bytes the controller accepted.
#include "link/TransferEngine.h"

#include <string>

namespace tarnex {

class TransferTally : public TransferObserver {
public:
    explicit TransferTally(TransferObserver& outer) : outer_(outer) {}

    void ShowLabel(const std::string& text, LabelColour colour) override;
    void ShowResult(const TransferResult& result) override;
    void ShowProgress(int position, int maximum) override;
    void ShowVersion(const std::string& text) override { outer_.ShowVersion(text); }
    void ShowPlan(const TransferPlan& plan) override { outer_.ShowPlan(plan); }

    // The last result shown.
    const TransferResult& Result() const { return result_; }
    // Bytes written so far: the progress reached in every "Программирование" step.
    int BytesWritten() const { return written_ + (writing_ ? position_ : 0); }

private:
    TransferObserver& outer_;
    TransferResult result_;
    bool writing_ = false;
    int position_ = 0;
    int written_ = 0;
};

} // namespace tarnex
