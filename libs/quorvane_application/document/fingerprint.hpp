#pragma once

// The content fingerprint: the plain SHA-256 digest (nothing put in front) of the canonical
// bytes of a document's content at its content version. Parts that a version lacks are left
// out entirely; every list is written in its stored order. The bytes must stay exactly as they
// are: the same content and version give the same fingerprint on every machine and in every
// later release.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "quorvane_application/document/content.hpp"
#include "quorvane_application/standings/descriptor.hpp"
#include "quorvane_core/encoding/canonical.hpp"

namespace quorvane_application::document::fingerprint {

using Fingerprint = std::array<std::uint8_t, 32>;

/// The canonical bytes of the content at the version, which the fingerprint hashes.
std::vector<std::uint8_t> content_encoding(const content::Content& content, content::ContentVersion version);

/// SHA-256 of `content_encoding`.
Fingerprint content_fingerprint(const content::Content& content, content::ContentVersion version);

/// An optional tie-break sequence: 0 when absent; 1 and its fingerprint form as text otherwise.
void sequence(quorvane_core::encoding::canonical::CanonicalWriter& writer,
              const std::optional<standings::descriptor::TieBreakSequence>& sequence);

}  // namespace quorvane_application::document::fingerprint
