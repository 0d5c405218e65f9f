/*
 * Lays out a NARC archive by first gathering the padded payload and its start and end table from
 * the members in order, then writing the header and the three chunks around them and patching the
 * file size in last.
 */
#include "support/narc_builder.hpp"

#include "support/byte_writer.hpp"

namespace tessarel::testing_support {

NarcBuilder& NarcBuilder::add_member(std::vector<std::uint8_t> bytes) {
  members_.push_back(std::move(bytes));
  return *this;
}

std::vector<std::uint8_t> NarcBuilder::build() const {
  std::vector<std::uint8_t> payload;
  std::vector<std::uint8_t> table;
  for (const auto& member : members_) {
    append_le32(table, static_cast<std::uint32_t>(payload.size()));
    payload.insert(payload.end(), member.begin(), member.end());
    // The end is taken before padding, so it keeps the member's true length: members of 5 and 3
    // bytes give the entries 0, 5 and 8, 11.
    append_le32(table, static_cast<std::uint32_t>(payload.size()));
    pad_to_multiple(payload, 4, 0xFF);
  }

  std::vector<std::uint8_t> out;
  append_text(out, "NARC");
  append_le16(out, 0xFFFE);  // byte order mark
  append_le16(out, 0x0100);  // version
  append_le32(out, 0);       // file size, written below
  append_le16(out, 16);      // header size
  append_le16(out, 3);       // chunk count

  append_text(out, "BTAF");
  // The size includes the chunk's own 12 header bytes.
  append_le32(out, static_cast<std::uint32_t>(12 + table.size()));
  append_le16(out, static_cast<std::uint16_t>(members_.size()));
  append_le16(out, 0);
  out.insert(out.end(), table.begin(), table.end());

  // A name table with only the root directory and no names.
  append_text(out, "BTNF");
  append_le32(out, 16);
  append_le32(out, 4);
  append_le16(out, 0);
  append_le16(out, 1);

  append_text(out, "GMIF");
  append_le32(out, static_cast<std::uint32_t>(8 + payload.size()));
  out.insert(out.end(), payload.begin(), payload.end());

  put_le32(out, 8, static_cast<std::uint32_t>(out.size()));
  return out;
}

}  // namespace tessarel::testing_support
