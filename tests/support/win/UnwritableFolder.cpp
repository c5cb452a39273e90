#include "UnwritableFolder.h"

// Windows lets a program write into a folder whatever its read-only mark
// says, and Wine keeps no access lists: the folder stays writable, and the
// tests that need one that is not say so and are skipped.
UnwritableFolder::UnwritableFolder(QString path) : m_path(std::move(path)) {}

UnwritableFolder::~UnwritableFolder() = default;

bool UnwritableFolder::setImmutable(bool)
{
    return false;
}
