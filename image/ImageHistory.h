#pragma once
// Undo and redo of changes to the configuration image: whole snapshots (1,848 bytes
// each), every step named as the operator knows it and tied to the tree node whose
// panel shows the change. Each snapshot keeps the name of the file it belongs to, so
// undoing an open goes back to the file in use before it.
#include "image/ConfigurationImage.h"

#include <cstddef>
#include <deque>
#include <string>

namespace tarnex {

struct HistoryStep {
    std::string name; // "Стандартная конфигурация", "Соединение 3", ...
    int node = 0;     // the tree node to show when the step is undone or redone
};

class ImageHistory {
public:
    static constexpr std::size_t kDefaultSteps = 200;

    explicit ImageHistory(std::size_t steps = kDefaultSteps);

    // Forgets every step; `image` is the state undo goes back to at most. `file` is the
    // path of the file the image belongs to, empty for none (the working configuration).
    void Reset(const ConfigurationImage& image, std::string file = {});
    // After a change: a new step when `image` or `file` differs from the current state
    // (the steps that could have been redone are dropped; the oldest go beyond the
    // limit). False, and nothing recorded, when nothing changed.
    bool Record(const ConfigurationImage& image, std::string name, int node, std::string file = {});
    // The current state was saved as `file`: it and its neighbours that belonged to the
    // same file (back to where that file was opened, on through the redo steps) belong to
    // `file` now, so undo and redo stay with the file that was saved.
    void FileSavedAs(const std::string& file);
    // The current state becomes `image` without a step (a change that is not the
    // operator's, such as a commit's tidying); the steps that could be redone stay.
    void Amend(const ConfigurationImage& image) { states_[current_].image = image; }

    bool CanUndo() const { return current_ > 0; }
    bool CanRedo() const { return current_ + 1 < states_.size(); }
    // The step undo or redo would take; valid only when it can.
    const HistoryStep& UndoStep() const { return steps_[current_ - 1]; }
    const HistoryStep& RedoStep() const { return steps_[current_]; }

    // The image as it was before the last step / after the step undone last.
    const ConfigurationImage& Undo();
    const ConfigurationImage& Redo();
    const ConfigurationImage& Current() const { return states_[current_].image; }
    // The file the current state belongs to; empty for none.
    const std::string& File() const { return states_[current_].file; }

    std::size_t StepCount() const { return steps_.size(); }

private:
    struct State {
        ConfigurationImage image;
        std::string file;
    };

    std::size_t limit_;
    std::deque<State> states_;      // one more than steps_
    std::deque<HistoryStep> steps_; // steps_[i] leads from states_[i] to states_[i + 1]
    std::size_t current_ = 0;
};

} // namespace tarnex
