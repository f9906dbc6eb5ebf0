#pragma once

// The size in which a blob is asked for, shared by the typed rows and the
// documents read ahead so that both hand the caller rooms of one size.

namespace qorva::db {

// A server answers a request of the largest segment (64 KB) from memory it
// maps and unmaps for each one, and delivers a document at a third of the
// speed it keeps with half that.
inline constexpr unsigned short kSegmentoBlob = 32768;

} // namespace qorva::db
