#pragma once
// Loading and saving the files of the commands, with the message each failure prints
// on stderr ("tarnex-cli: FILE: why").
#include "image/ConfigFile.h"
#include "image/ConfigurationImage.h"
#include "image/Refusal.h"

#include <optional>
#include <string>
#include <string_view>

namespace tarnex::cli {

// What a load status means, in the interface's language ("loaded", "a check byte differs").
std::string LoadStatusText(ConfigFileStatus status);

// "tarnex-cli: FILE: cannot be written: why" on stderr.
void ExplainNotWritten(const std::string& path, const Refusal& why);

// True when FILE loads; otherwise says why on stderr ("tarnex-cli: FILE: ...").
bool LoadOrExplain(ConfigurationImage& image, const std::string& path);

// True when FILE was written; otherwise says why it cannot be written.
bool SaveOrExplain(const ConfigurationImage& image, const std::string& path);

// The whole of a document or list a command reads: FILE, or the standard input for
// "-". A FIFO, a device or a folder is refused without waiting on it, and nothing over
// kMaxDocumentSize is read; on failure says why and gives nothing (exit code 66).
std::optional<std::string> ReadInputOrExplain(const std::string& path);

// Writes a document or list: to the standard output for "-", else through the safe
// writer, so an earlier file survives a write that fails (exit code 73); private
// rights inside the program's data folder.
bool WriteOutputOrExplain(const std::string& path, std::string_view bytes);

} // namespace tarnex::cli
