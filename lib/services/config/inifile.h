#pragma once

#include "fileio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace kdr {

// An INI file held in memory: read whole at creation, written whole by UpdateFile. The file is
// Windows-1252 text: "[section]" headers and "key=value" lines. Section and key names match without
// regard to case; the first of two equal names wins. Lines are trimmed, blanks around "=" dropped,
// empty lines, ";" comments and lines before the first section ignored; sections and keys keep their
// order. Written, every line ends in CR LF and every section is followed by an empty line.
class tIniFile {
public:
    explicit tIniFile(const QString& fileName);
    virtual ~tIniFile() = default;
    tIniFile(const tIniFile&) = delete;
    tIniFile& operator=(const tIniFile&) = delete;

    const QString& FileName() const { return m_fileName; }

    bool SectionExists(const QString& section) const;
    QStringList Sections() const;
    // The section's lines as they will be written ("key=value").
    QStringList SectionLines(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Each returns whether the store changed. Line breaks cannot be stored: each becomes a blank, so no
    // text can add lines of its own.
    bool WriteString(const QString& section, const QString& key, const QString& value);
    bool DeleteKey(const QString& section, const QString& key);
    bool EraseSection(const QString& section);

    // The whole store in file form.
    QByteArray Text() const;
    // Replaces the store with the parsed text.
    void SetText(const QByteArray& text);
    // Writes the store crash-safe: on failure the file on disk is left as it was.
    virtual tWriteResult UpdateFile();

private:
    struct tEntry {
        QByteArray name;
        QByteArray value;
        bool hasValue = true; // a line without "=" is kept as it is
    };
    struct tSection {
        QByteArray name;
        std::vector<tEntry> entries;
    };

    // nullptr when absent.
    const tSection* FindSection(const QString& section) const;
    tSection* FindSection(const QString& section);
    // -1 when absent.
    static qsizetype EntryIndex(const tSection& section, const QString& key);
    static QByteArray EntryLine(const tEntry& entry);

    QString m_fileName;
    std::vector<tSection> m_sections;
};

} // namespace kdr
