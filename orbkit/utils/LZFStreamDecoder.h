#pragma once
// LZFStreamDecoder: decompresses an LZF stream (the block format of LZF.h) that arrives in pieces, and
// hands the output on in pieces, so neither the whole input nor the whole output is ever held: a
// back-reference reaches at most 8 KiB back, and only that much output is kept.
//
//   OrbKit::Utils::LZFStreamDecoder decoder;
//   for (each piece of input) decoder.Feed(piece, [&](std::span<const std::uint8_t> out) { write(out); });
//   decoder.Finish(write);   // throws LZFDataError when the stream stopped inside an item
//
// Corrupt data (a back-reference before the start of the output) throws LZFDataError from the Feed that
// reads it, after the output before it has been handed on.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "orbkit/utils/LZF.h"

namespace OrbKit::Utils {

class LZFStreamDecoder {
public:
    using Sink = std::function<void(std::span<const std::uint8_t>)>;

    void Feed(std::span<const std::uint8_t> input, const Sink& sink);
    void Finish(const Sink& sink);

private:
    void Flush(const Sink& sink, std::size_t keep);

    std::vector<std::uint8_t> _pending;  // an item cut off at the end of the last piece (at most 33 bytes)
    std::vector<std::uint8_t> _output;   // the output not yet handed on, after the window kept for references
    std::size_t _window = 0;  // bytes at the start of _output already handed on (kept for references)
};

}  // namespace OrbKit::Utils
