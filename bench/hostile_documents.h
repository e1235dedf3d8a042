// Hostile documents: small markup that would take minutes or gigabytes without the renderer's
// bounds, each rendered by the program in a bounded process, with its figures and budget.
#pragma once

#include <string>

namespace bench {

// Writes the documents' files under `folder`, runs each, prints a table; false when one exceeds
// its CPU budget or 1.5 GB, writes to standard error, or ends neither with a PNG nor with the
// error exit. A spawned child's peak memory starts from this process's own peak, so small peaks
// read as that floor.
bool RunHostileDocuments(const std::string& folder);

}  // namespace bench
