#pragma once

#include <string>

#include "runtime/text_stream.h"

namespace jetlist::runtime {

// A stream that reads a text the program made, as a file would read it: a listing of text
// that is no file (the contents sheet) reads it as it reads a file, twice if it likes.
TextStream text_in_memory(std::string text);

}  // namespace jetlist::runtime
