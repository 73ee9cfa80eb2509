#pragma once
// What a transfer is about to send, as time on the line: its steps in the order their
// labels come, each with its frames and the progress position each frame leaves behind.
// A transfer announces its plan to its observer; the transfer clock reads the time left
// from it.
#include <vector>

namespace tarnex {

// 4800 baud, ten bits a character (start, eight data, stop).
constexpr double kLineBaud = 4800;
constexpr double kBitsPerCharacter = 10;
constexpr double LineSeconds(int characters) { return characters * kBitsPerCharacter / kLineBaud; }

struct PlannedFrame {
    int endPosition = 0; // the bar's position once the reply is in
    double seconds = 0;         // request and reply on the line
};

struct PlannedStep {
    int block = 0; // 1-5 as in the step's label; 0 for identification
    std::vector<PlannedFrame> frames;
};

struct TransferPlan {
    double leadSeconds = 0; // before the first label
    std::vector<PlannedStep> steps;
    double tailSeconds = 0; // after the last step
};

} // namespace tarnex
