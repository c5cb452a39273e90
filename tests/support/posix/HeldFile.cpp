#include "HeldFile.h"

// POSIX systems lock files only for those who ask: a file open elsewhere
// can always be replaced.
HeldFile::HeldFile(const QString&) {}

HeldFile::~HeldFile() = default;
