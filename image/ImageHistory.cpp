#include "image/ImageHistory.h"

#include <utility>

namespace tarnex {

ImageHistory::ImageHistory(std::size_t steps) : limit_(steps)
{
    states_.emplace_back();
}

void ImageHistory::Reset(const ConfigurationImage& image)
{
    states_.assign(1, image);
    steps_.clear();
    current_ = 0;
}

bool ImageHistory::Record(const ConfigurationImage& image, std::string name, int node)
{
    if (image == states_[current_])
        return false;
    states_.resize(current_ + 1);
    steps_.resize(current_);
    states_.push_back(image);
    steps_.push_back({std::move(name), node});
    ++current_;
    while (steps_.size() > limit_) {
        states_.pop_front();
        steps_.pop_front();
        --current_;
    }
    return true;
}

const ConfigurationImage& ImageHistory::Undo()
{
    if (CanUndo())
        --current_;
    return states_[current_];
}

const ConfigurationImage& ImageHistory::Redo()
{
    if (CanRedo())
        ++current_;
    return states_[current_];
}

} // namespace tarnex
