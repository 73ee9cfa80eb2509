/*
 * Keeps a deque of whole image snapshots with a cursor, and a parallel deque of named steps
 * between them. Recording cuts off the redo tail, appends, then drops the oldest states past the
 * limit; undo and redo only move the cursor.
 */
#include "image/ImageHistory.h"

#include <utility>

namespace tarnex {

ImageHistory::ImageHistory(std::size_t steps) : limit_(steps)
{
    // One empty state, so current_ indexes a state even before any Reset.
    states_.emplace_back();
}

void ImageHistory::Reset(const ConfigurationImage& image, std::string file)
{
    states_.assign(1, State{image, std::move(file)});
    steps_.clear();
    current_ = 0;
}

bool ImageHistory::Record(const ConfigurationImage& image, std::string name, int node, std::string file)
{
    if (image == states_[current_].image && file == states_[current_].file)
        return false;
    states_.resize(current_ + 1);
    steps_.resize(current_);
    states_.push_back(State{image, std::move(file)});
    steps_.push_back({std::move(name), node});
    ++current_;
    // Each dropped state shifts the cursor down by one, so it keeps pointing at the state just
    // recorded.
    while (steps_.size() > limit_) {
        states_.pop_front();
        steps_.pop_front();
        --current_;
    }
    return true;
}

void ImageHistory::FileSavedAs(const std::string& file)
{
    const std::string previous = states_[current_].file;
    // Walks back while the file matches; "i-- > 0" stops at index 0 without unsigned wrap-around.
    // The forward loop then covers the redo states.
    for (std::size_t i = current_ + 1; i-- > 0 && states_[i].file == previous;)
        states_[i].file = file;
    for (std::size_t i = current_ + 1; i < states_.size() && states_[i].file == previous; ++i)
        states_[i].file = file;
}

const ConfigurationImage& ImageHistory::Undo()
{
    if (CanUndo())
        --current_;
    return states_[current_].image;
}

const ConfigurationImage& ImageHistory::Redo()
{
    if (CanRedo())
        ++current_;
    return states_[current_].image;
}

} // namespace tarnex
