#include "orbkit/utils/LZFStreamDecoder.h"

namespace OrbKit::Utils {

namespace {
// The farthest a back-reference reaches: ((31 << 8) + 255) + 1 bytes.
constexpr std::size_t kReach = LZF::MAX_OFF;
// Output is handed on once this much has collected beyond the window.
constexpr std::size_t kFlushBytes = std::size_t{1} << 16;
}  // namespace

void LZFStreamDecoder::Feed(std::span<const std::uint8_t> input, const Sink& sink) {
    _pending.insert(_pending.end(), input.begin(), input.end());
    const std::uint8_t* const data = _pending.data();
    const std::size_t size = _pending.size();
    std::size_t at = 0;
    while (at < size) {
        const unsigned ctrl = data[at];
        if (ctrl < 32) {
            const std::size_t run = ctrl + 1;
            if (size - at - 1 < run) break;  // the run continues in the next piece
            _output.insert(_output.end(), data + at + 1, data + at + 1 + run);
            at += 1 + run;
        } else {
            std::size_t length = ctrl >> 5;
            const std::size_t need = length == 7 ? 3 : 2;
            if (size - at < need) break;
            std::size_t next = at + 1;
            if (length == 7) length += data[next++];
            const std::size_t distance = ((ctrl & 31u) << 8) + data[next++] + 1;
            length += 2;
            if (distance > _output.size()) {
                Flush(sink, 0);
                throw LZFDataError("LZF: back-reference before the start of the data");
            }
            // Byte by byte: the copy may overlap its own output (it then repeats the last bytes).
            std::size_t from = _output.size() - distance;
            for (std::size_t i = 0; i < length; ++i) _output.push_back(_output[from + i]);
            at = next;
        }
        if (_output.size() - _window >= kFlushBytes) Flush(sink, kReach);
    }
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(at));
}

void LZFStreamDecoder::Finish(const Sink& sink) {
    Flush(sink, 0);
    if (!_pending.empty()) {
        const bool literal = _pending.front() < 32;
        _pending.clear();
        throw LZFDataError(literal ? "LZF: data ends inside a literal run"
                                   : "LZF: data ends inside a back-reference");
    }
}

// Hands on everything not yet handed on, then keeps only the last `keep` bytes for later references.
void LZFStreamDecoder::Flush(const Sink& sink, std::size_t keep) {
    if (_output.size() > _window)
        sink(std::span<const std::uint8_t>(_output.data() + _window, _output.size() - _window));
    const std::size_t drop = _output.size() > keep ? _output.size() - keep : 0;
    _output.erase(_output.begin(), _output.begin() + static_cast<std::ptrdiff_t>(drop));
    _window = _output.size();
}

}  // namespace OrbKit::Utils
