#pragma once

#include <string>

#include "Synth.h"

namespace soundgen {

// Writes mono 16-bit PCM; false when the file cannot be written.
bool WriteWav(const std::string& path, const Samples& samples);

}  // namespace soundgen
