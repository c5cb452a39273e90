#pragma once

#include <QString>

// Holds a file open as a spreadsheet program holds a workbook: others may
// read it but neither write, replace nor remove it while this lives.
// isEffective() tells whether the system can hold a file so.
class HeldFile
{
public:
    explicit HeldFile(const QString& path);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    bool isEffective() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
};
