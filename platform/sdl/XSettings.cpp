// XSETTINGS: a header (byte order, serial, count), then each setting as type, name, serial
// and a value whose length follows from the type. Every read is checked against what remains.
#include "platform/sdl/XSettings.h"

#include <cstddef>

namespace {

// Looks up one integer setting by name, walking the settings from the front because where each one
// ends depends on its name length and type. TReader carries the position and byte order through
// the walk; a read that fails leaves the position alone, and the search then ends with nullopt.
// The byte order has to be set before the first multi-byte read.
enum class TSettingType : uint8_t { Integer = 0, String = 1, Color = 2 };

constexpr size_t HeaderSize = 12;
constexpr size_t ColorSize = 8;

// Names and strings are padded to whole 32-bit units.
constexpr size_t Padded(size_t Length) { return (Length + 3) / 4 * 4; }

class TReader {
public:
  explicit TReader(std::span<const uint8_t> Bytes) : FBytes(Bytes) {}

  void SetBigEndian(bool BigEndian) { FBigEndian = BigEndian; }
  bool Skip(size_t Count) {
    // FAt never passes the end, so this subtraction cannot wrap, as FAt + Count could for a huge
    // Count.
    if (Count > FBytes.size() - FAt) return false;
    FAt += Count;
    return true;
  }
  bool Read8(uint8_t& Value) {
    if (FAt >= FBytes.size()) return false;
    Value = FBytes[FAt++];
    return true;
  }
  bool Read16(uint16_t& Value) {
    uint32_t Wide = 0;
    if (!ReadBytes(2, Wide)) return false;
    Value = static_cast<uint16_t>(Wide);
    return true;
  }
  bool Read32(uint32_t& Value) { return ReadBytes(4, Value); }
  // The next Length bytes as text, past them and their padding.
  bool ReadPadded(size_t Length, std::string_view& Text) {
    if (Padded(Length) > FBytes.size() - FAt) return false;
    // A view into the caller's bytes, without the padding: a length of 5 gives 5 characters but
    // moves on by 8.
    Text = std::string_view(reinterpret_cast<const char*>(FBytes.data() + FAt), Length);
    FAt += Padded(Length);
    return true;
  }

private:
  bool ReadBytes(size_t Count, uint32_t& Value) {
    if (Count > FBytes.size() - FAt) return false;
    Value = 0;
    for (size_t I = 0; I < Count; ++I) {
      // Takes the most significant byte first in either order: 01 02 reads as 0x0102 big-endian
      // and 0x0201 little-endian.
      const uint32_t Byte = FBytes[FAt + (FBigEndian ? I : Count - 1 - I)];
      Value = Value << 8 | Byte;
    }
    FAt += Count;
    return true;
  }

  std::span<const uint8_t> FBytes;
  size_t FAt = 0;
  bool FBigEndian = false;
};

}  // namespace

std::optional<int32_t> FindXSettingsInteger(std::span<const uint8_t> Bytes,
                                            std::string_view Name) {
  if (Bytes.size() < HeaderSize) return std::nullopt;
  TReader Reader(Bytes);
  uint8_t Order = 0;
  uint32_t Count = 0;
  // The header reads go unchecked because the size test above covers their 1 + 3 + 4 + 4 = 12
  // bytes.
  Reader.Read8(Order);
  if (Order > 1) return std::nullopt;
  Reader.SetBigEndian(Order == 1);
  Reader.Skip(3 + 4);  // unused, serial
  Reader.Read32(Count);
  // Count is the data's own claim; one too large ends at the first read that runs out.
  for (uint32_t Index = 0; Index < Count; ++Index) {
    uint8_t Type = 0;
    uint16_t NameLength = 0;
    std::string_view SettingName;
    uint32_t Value = 0;
    if (!Reader.Read8(Type) || !Reader.Skip(1) || !Reader.Read16(NameLength) ||
        !Reader.ReadPadded(NameLength, SettingName) || !Reader.Skip(4))
      return std::nullopt;
    switch (static_cast<TSettingType>(Type)) {
      case TSettingType::Integer:
        if (!Reader.Read32(Value)) return std::nullopt;
        // The first integer of that name wins; a string or color so named is passed over.
        // 0xFFFFFFFF comes back as -1.
        if (SettingName == Name) return static_cast<int32_t>(Value);
        break;
      case TSettingType::String: {
        std::string_view Text;
        if (!Reader.Read32(Value) || !Reader.ReadPadded(Value, Text)) return std::nullopt;
        break;
      }
      case TSettingType::Color:
        if (!Reader.Skip(ColorSize)) return std::nullopt;
        break;
      // The value's length is unknown here, so the next setting cannot be found.
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}
