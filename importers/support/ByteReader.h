#pragma once
// Little-endian values from a byte buffer with bounds: every read says whether the bytes were
// there, so that binary readers never read past the file.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

namespace rg {

// The value of type T stored little-endian at offset; false (value untouched) past the end.
template <class T>
bool ReadLittleEndian(std::string_view bytes, size_t offset, T& value) {
    static_assert(std::is_arithmetic_v<T>, "plain numbers only");
    if (offset > bytes.size() || bytes.size() - offset < sizeof(T)) return false;
    unsigned char raw[sizeof(T)];
    std::memcpy(raw, bytes.data() + offset, sizeof(T));
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(raw[i], raw[sizeof(T) - 1 - i]);
    }
    std::memcpy(&value, raw, sizeof(T));
    return true;
}

// A cursor over the bytes of a binary file.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}
    size_t Position() const { return pos_; }
    size_t Size() const { return bytes_.size(); }
    size_t Remaining() const { return bytes_.size() - pos_; }
    bool Seek(size_t offset) {
        if (offset > bytes_.size()) return false;
        pos_ = offset;
        return true;
    }
    bool Skip(size_t n) { return n <= Remaining() && Seek(pos_ + n); }
    template <class T>
    bool Read(T& value) {
        if (!ReadLittleEndian(bytes_, pos_, value)) return false;
        pos_ += sizeof(T);
        return true;
    }
    // n raw bytes; false (nothing taken) when fewer remain.
    bool ReadBytes(size_t n, std::string_view& out) {
        if (n > Remaining()) return false;
        out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

} // namespace rg
