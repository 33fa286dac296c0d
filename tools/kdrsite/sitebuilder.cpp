/*
 * Turns a folder of histories, an abbreviations file and a configuration into the finished site
 * tree. BuildSite reads and checks every input first, and clears and fills the output folder only
 * afterwards, so a bad input leaves an earlier build as it was. The histories gathered at the
 * start feed the index, the single files and the zipped sets, all from the same bytes. Each file
 * written is noted twice: in the report for the caller, and by its top folder in a marker file,
 * from which PrepareOutputFolder learns at the next build what it may delete.
 */
#include "sitebuilder.h"

#include "kdrheader.h"
#include "kdru.h"
#include "qevutils.h"
#include "upgradesignature.h"
#include "versionsformat.h"
#include "zipwriter.h"

#include <algorithm>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace kdr {

namespace {

namespace fs = std::filesystem;

// Its presence in a folder is what identifies an earlier build; its lines name the top-level
// entries that build created.
constexpr const char* kMarker = ".kdrsite";
// Must hold every name SetOfHistory can return, or histories sorted into another set would be
// packed but not written.
constexpr const char* kSetNames[] = {"usa.exe", "nonusa.exe", "keno.exe"};
// The discontinued game whose entry proves to the programs that an index is complete.
constexpr const char* kWitnessName = "pa0640";
// 15 February 1988 as a day number: 1 January 1988 is 32143, and 45 days later makes 32188.
constexpr DayNumber kWitnessDay = 32188;

// One accepted history; ReadHistories fills it only from files that passed its checks, so later
// steps use it without testing again.
struct tHistory {
    std::string name; // lower case, no extension
    // The file as read. Its size goes into the index, and the same bytes go into the single file
    // and the zipped set, so the three agree.
    std::string bytes;
    DayNumber lastDay = 0;
    std::string description;
    tDosDateTime stamp;
};

// Binary mode keeps line ends and zero bytes as they are. An empty file gives an empty string, not
// an error.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw tSiteError(file.string() + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::tm LocalTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // Fills a structure of our own, unlike std::localtime, which hands out one shared buffer.
    localtime_r(&seconds, &local);
    return local;
}

tDosDateTime FileStamp(const fs::path& file) {
    const auto time = std::chrono::file_clock::to_sys(fs::last_write_time(file));
    const std::tm local = LocalTime(time);
    // std::tm counts years from 1900 and months from 0, so 126 and 0 become 2026 and 1.
    tZipDateTime stamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour,        local.tm_min,     local.tm_sec};
    // A DOS date stores the year in seven bits from 1980 on. Only the year is moved into range: a
    // file from March 1975 is stamped March 1980.
    stamp.year = std::clamp(stamp.year, 1980, 2107);
    return PackDosDateTime(stamp);
}

// A lotto name on one index line: control characters would end or split it.
std::string OneLine(std::string text) {
    // Without the cast, bytes above 127 would be negative where char is signed, and accented
    // letters would turn into blanks.
    for (char& ch : text)
        if (static_cast<unsigned char>(ch) < ' ') ch = ' ';
    return Trim(text);
}

// Any unfit .kdr file stops the build instead of being left out. The map sorts by name, so the
// result does not depend on the order in which the folder is listed.
std::vector<tHistory> ReadHistories(const fs::path& folder, tSiteReport& report) {
    if (!fs::is_directory(folder)) throw tSiteError(folder.string() + ": no such folder");
    std::map<std::string, tHistory> byName;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const fs::path& file = entry.path();
        // Other files and subfolders are passed over silently; the extension may be in any letter
        // case.
        if (!entry.is_regular_file() || LowerCase(file.extension().string()) != ".kdr") continue;
        tHistory history;
        history.name = LowerCase(file.stem().string());
        const std::string where = file.filename().string();
        if (!IsValidHistoryName(history.name))
            throw tSiteError(where + ": not a history file name (up to 8 letters and digits)");
        // Refused here so that BuildSite can use SetOfHistory as a map key without meeting an
        // empty set name.
        if (SetOfHistory(history.name).empty())
            throw tSiteError(where +
                             ": the name begins with no two- or three-letter location and holds no \"keno\"");
        history.bytes = ReadBytes(file);
        tKdrHeader header;
        // A file shorter than the header gives only the bytes it has; the size test below then
        // refuses it before the header is judged.
        std::copy_n(history.bytes.begin(), std::min(history.bytes.size(), header.bytes.size()),
                    header.bytes.begin());
        tKdr model;
        if (history.bytes.size() < hdr::kSize || !header.IsValidDownload() ||
            !model.LoadFromBytes(reinterpret_cast<const std::uint8_t*>(history.bytes.data()),
                                 history.bytes.size(), false))
            throw tSiteError(where + ": not a valid history file");
        history.lastDay = model.LastDate();
        history.description = OneLine(model.LottoName());
        history.stamp = FileStamp(file);
        // Names were lower-cased, so "PA0640.kdr" and "pa0640.kdr" collide here; one of them would
        // otherwise vanish unnoticed. The message uses "where" because the history may already
        // have been moved from.
        if (!byName.emplace(history.name, std::move(history)).second)
            throw tSiteError(where + ": another file has the same name in another letter case");
    }
    const auto witness = byName.find(kWitnessName);
    if (witness == byName.end() || witness->second.lastDay != kWitnessDay)
        throw tSiteError(folder.string() + ": needs \"pa0640.kdr\" with its last drawing on 15 February 1988 "
                                           "(the programs refuse an index without \"pa0640=32188\")");
    std::vector<tHistory> histories;
    for (auto& [name, history] : byName)
        histories.push_back(std::move(history));
    // The required history is certainly present at this point, so fewer than two means it is
    // alone.
    if (histories.size() < 2) report.warnings.push_back("only the required pa0640 history is published");
    return histories;
}

// A file without any usable line is an error, while a single location missing from it is only a
// warning.
void CheckAbbreviations(const std::string& abbrevText, const std::vector<tHistory>& histories,
                        tSiteReport& report) {
    std::set<std::string> known;
    std::istringstream lines(abbrevText);
    // A line "PA=Pennsylvania" makes "pa" known; lower case matches the history names. Lines
    // without "=" are ignored.
    for (std::string line; std::getline(lines, line);)
        if (line.find('=') != std::string::npos) known.insert(LowerCase(Trim(CutAt(line, '='))));
    if (known.empty()) throw tSiteError("the abbreviations file holds no \"abbreviation=location\" line");
    for (const tHistory& history : histories) {
        const std::string abbrev = AbbrevFromFileName(history.name);
        if (!known.contains(abbrev))
            report.warnings.push_back(history.name + ": the abbreviations file has no location \"" + abbrev +
                                      "\"");
    }
}

// One line for each history, such as "pa0640=32188,5000,Some Lotto" for a file of 5000 bytes.
std::string IndexText(const std::vector<tHistory>& histories, std::chrono::system_clock::time_point time) {
    std::string index = IndexDateLine(time) + '\n';
    for (const tHistory& history : histories)
        index += history.name + '=' + std::to_string(history.lastDay) + ',' +
                 std::to_string(history.bytes.size()) + ',' + history.description + '\n';
    return index;
}

// Builds an entry like news2026=01/05/2026,30,"New release",any,, from a start given as
// "1/5/2026". Empty product lists keep their commas, because a field is known by its position. The
// date must have passed CheckSiteConfig: the result of parsing it is not looked at here.
std::string MessageEntry(const tSiteMessage& message) {
    DayNumber day = 0;
    ParseDateText(message.start, day);
    const CivilDate date = FromDayNumber(day);
    return message.name + '=' + TwoDigitText(date.month) + '/' + TwoDigitText(date.day) + '/' +
           std::to_string(date.year) + ',' + std::to_string(message.days) + ",\"" + message.title + "\"," +
           message.requireAll + ',' + message.requireNone + ',' + message.requireOne;
}

// The message as the viewer wants it: its title in a trailing parameters part, unless it has one.
std::string MessageText(const tSiteMessage& message) {
    std::string text = ReadBytes(message.file);
    // The start date goes in as configured, without the padding that MessageEntry gives it.
    if (text.find("|Parameters|") == std::string::npos)
        text += "|Parameters|" + message.name + ',' + message.start + ",\"" + message.title + '"';
    return text;
}

// Writes files below one root and remembers them. It holds only a reference to the report, which
// must outlive it.
class tTreeWriter {
public:
    tTreeWriter(fs::path root, tSiteReport& report) : m_root(std::move(root)), m_report(report) {}

    void Write(const std::string& path, const std::string& bytes) {
        const fs::path file = m_root / fs::path(path);
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Tested after close(), since buffered bytes may reach the disk only then and a full disk
        // would show up no earlier.
        if (!out) throw tSiteError(file.string() + ": cannot be written");
        m_report.written.push_back(path);
        // "update/kdr/abbrev.dat" records "update". A path without a slash is recorded whole,
        // because find() then returns npos.
        m_top.insert(path.substr(0, path.find('/')));
    }

    // The marker lists what the build owns, so the next build clears exactly that.
    void WriteMarker() const {
        std::string text = "kdrsite output\n";
        for (const std::string& top : m_top)
            text += top + '\n';
        std::ofstream(m_root / kMarker, std::ios::binary | std::ios::trunc) << text;
    }

private:
    fs::path m_root;
    tSiteReport& m_report;
    // A set, so that a top folder is listed once however many files lie in it.
    std::set<std::string> m_top;
};

} // namespace

// Fixed English names are used instead of locale-dependent formatting, as programs parse this
// line. The tables follow std::tm, where day 0 is Sunday and month 0 January. The day of the month
// is not padded; the time is.
std::string IndexDateLine(std::chrono::system_clock::time_point time) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::tm local = LocalTime(time);
    return std::string(kDays[local.tm_wday]) + ' ' + kMonths[local.tm_mon] + ' ' +
           std::to_string(local.tm_mday) + ' ' + TwoDigitText(local.tm_hour) + ':' +
           TwoDigitText(local.tm_min) + ':' + TwoDigitText(local.tm_sec) + ' ' +
           std::to_string(local.tm_year + 1900);
}

std::string SetOfHistory(const std::string& baseName) {
    const std::string name = LowerCase(baseName);
    // Tested before the location, so a name that begins with a two-letter location but holds
    // "keno" goes to the keno set only.
    if (name.find("keno") != std::string::npos) return "keno.exe";
    const std::string abbrev = AbbrevFromFileName(name);
    const bool letters =
        std::all_of(abbrev.begin(), abbrev.end(), [](char ch) { return ch >= 'a' && ch <= 'z'; });
    // A location must consist of letters and be followed by something: "pa0640" has "pa" and fits,
    // while a bare "pa" fits no set.
    if (!letters || abbrev.size() == name.size()) return {};
    return abbrev.size() == 2 ? "usa.exe" : abbrev.size() == 3 ? "nonusa.exe" : std::string();
}

// Accepts a missing folder, an empty one, or one with a marker. Only the last has anything deleted
// from it.
void PrepareOutputFolder(const fs::path& out) {
    if (!fs::exists(out)) {
        fs::create_directories(out);
        return;
    }
    if (!fs::is_directory(out)) throw tSiteError(out.string() + ": not a folder");
    const fs::path marker = out / kMarker;
    if (!fs::exists(marker)) {
        if (!fs::is_empty(out))
            throw tSiteError(out.string() +
                             ": the folder holds other files; give an empty folder or an earlier "
                             "kdrsite output");
        return;
    }
    std::istringstream lines(ReadBytes(marker));
    std::string line;
    // The first line is the marker's title, not an entry, and is read past.
    std::getline(lines, line);
    // Only plain names are followed. A slash or ".." could lead outside the output folder, and "."
    // would mean the folder itself. Entries the marker does not list stay.
    while (std::getline(lines, line))
        if (!line.empty() && line.find('/') == std::string::npos && line != "." && line != "..")
            fs::remove_all(out / line);
}

tSiteReport BuildSite(const tSiteBuildOptions& options) {
    tSiteReport report;
    const tSiteConfig& config = options.config;
    CheckSiteConfig(config);
    const std::vector<tHistory> histories = ReadHistories(options.histories, report);
    const std::string abbrevText = ReadBytes(options.abbrev);
    CheckAbbreviations(abbrevText, histories, report);
    // Checked before any installer is read, so a wrong key is reported once and early. An empty
    // key is allowed and means unsigned.
    if (!options.secretKey.empty() && PublicKeyOf(options.secretKey).empty())
        throw tSiteError("the signing key is no Ed25519 secret key");
    if (options.secretKey.empty() && !config.upgrades.empty())
        report.warnings.push_back("no signing key: the programs refuse every installer published unsigned");

    // Everything published besides the histories, read before anything is written.
    std::vector<std::pair<std::string, std::string>> installers;
    std::string upgradeLines;
    for (const tSiteUpgrade& upgrade : config.upgrades) {
        const std::string bytes = ReadBytes(upgrade.installer);
        const std::string name = upgrade.installer.filename().string();
        const std::string signature =
            options.secretKey.empty() ? std::string() : SignInstaller(bytes, options.secretKey);
        upgradeLines += upgrade.key + '=' + upgrade.minVersion + ',' + upgrade.newVersion + ",," + name +
                        (signature.empty() ? std::string() : ',' + signature) + '\n';
        installers.emplace_back(config.upgradeFolder + '/' + name, bytes);
    }
    std::vector<std::pair<std::string, std::string>> messages;
    std::string messageLines;
    for (const tSiteMessage& message : config.messages) {
        messageLines += MessageEntry(message) + '\n';
        messages.emplace_back(config.messageFolder + '/' + message.name + ".dat",
                              PackMessage(MessageText(message), config.vendor.messageKeySeed));
    }
    // The order matters: upgrades, info, messages and end become blocks 1 to 4, and the versions
    // command expects the text of the second block to be free-form. "[end]" makes the fourth
    // block, without which the content counts as incomplete.
    const std::string versionsContent = "[upgrades=" + config.upgradeFolder + "]\n" + upgradeLines +
                                        "[info]\nbuilt " + IndexDateLine(options.buildTime) +
                                        "\n[messages=" + config.messageFolder + "]\n" + messageLines +
                                        "[end]\n";
    const std::string versionsFile = EncodeVersionsFile(versionsContent, config.vendor.versionsMask);

    std::map<std::string, tZipWriter> sets;
    for (const tHistory& history : histories)
        sets[SetOfHistory(history.name)].Add(history.name + ".kdr", history.bytes, history.stamp);

    // From here on the earlier build is gone. Everything that can refuse an input has to stay
    // above this line.
    PrepareOutputFolder(options.out);
    tTreeWriter tree(options.out, report);
    tree.Write("update/kdr/kdrindex.dat", IndexText(histories, options.buildTime));
    tree.Write("update/kdr/abbrev.dat", abbrevText);
    for (const tHistory& history : histories)
        tree.Write("update/kdr/" + history.name + ".kdr", history.bytes);
    // All three sets are written even when no history belongs to one: the map then creates an
    // empty archive for it.
    for (const char* set : kSetNames)
        tree.Write(std::string("ship/") + set, sets[set].Bytes());
    tree.Write("exes/zvvers.dat", versionsFile);
    tree.Write("exes/tzvvers.dat", versionsFile);
    for (const auto& [path, bytes] : installers)
        tree.Write(path, bytes);
    for (const auto& [path, bytes] : messages)
        tree.Write(path, bytes);
    // Last, when the writer has seen every top folder; a folder written after this would not be
    // cleared by the next build.
    tree.WriteMarker();
    return report;
}

} // namespace kdr
