// Arbitrary bytes read through a text stream, delivered by the channel in pieces of chosen
// sizes and taken by line reads with chosen limits and single-byte reads in turn: together
// the reads deliver the cleaned data exactly, and the end of the data is reported at the
// moment a read first needs a byte that is not there.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "runtime/text_stream.h"
#include "support/memory_channel.h"

namespace {

using jetlist::fuzz::cleaned;
using jetlist::fuzz::require;
namespace runtime = jetlist::runtime;

void check_line(const std::string& line, std::size_t limit, bool end_of_file) {
    require(!line.empty() && line.size() <= limit - 1, "a line holds 1 to limit-1 bytes");
    const std::size_t line_end = line.find('\n');
    require(line_end == std::string::npos || line_end + 1 == line.size(),
            "a line holds one LF at most, at its end");
    // Only a line that stops short of both its LF and the limit has looked past its last byte.
    const bool stopped_short = line_end == std::string::npos && line.size() < limit - 1;
    require(end_of_file == stopped_short, "a line read sets the end of file only when cut short");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::vector<std::size_t> pieces = jetlist::fuzz::read_pieces(in);
    std::shared_ptr<jetlist::testing::MemoryFile> file;
    runtime::TextStream stream = jetlist::testing::reading_stream(
        in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, in.remaining_bytes())), 1,
        &file);
    file->pieces = pieces;
    const std::string expected = cleaned(file->input);

    std::string delivered;
    std::string line = "unchanged";
    while (!stream.at_end_of_file()) {
        require(delivered.size() <= expected.size(), "no more is delivered than the data holds");
        if (in.ConsumeBool()) {
            const int c = stream.read_char();
            require(c == -1 ? stream.at_end_of_file() : !stream.at_end_of_file(),
                    "a byte read sets the end of file exactly when it finds no byte");
            if (c != -1) delivered += static_cast<char>(c);
            continue;
        }
        const std::size_t limit = in.ConsumeIntegralInRange<std::size_t>(2, 600);
        const std::string before = line;
        if (stream.read_line(line, limit)) {
            check_line(line, limit, stream.at_end_of_file());
            delivered += line;
        } else {
            require(line == before, "a line read that finds nothing leaves the line as it was");
            require(stream.at_end_of_file(), "a line read that finds nothing is at the end");
        }
    }
    require(delivered == expected, "the reads deliver the cleaned data exactly");
    require(!stream.failed(), "no read failed");

    // Once ended, the data stays ended.
    const std::string before = line;
    require(!stream.read_line(line, 600) && line == before,
            "a line read after the end finds nothing");
    require(stream.read_char() == -1 && stream.at_end_of_file(),
            "a byte read after the end finds nothing");
    return 0;
}
