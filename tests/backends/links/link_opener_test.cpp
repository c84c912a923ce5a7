/*
 * Checks which links may be opened and how they reach the program that opens them. The two tables
 * of accepted and refused links are run through the rules themselves, through the recording opener
 * and through the desktop opener, so the three are held to the same answers. For the desktop
 * opener a small shell script stands in for the real program and writes down its arguments, which
 * shows whether a link arrived whole or a process was started at all. Refusals are checked by the
 * diagnostic line they leave.
 */
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "backends/links/desktop_link_opener.h"
#include "platform/null/recording_link_opener.h"
#include "platform/null/recording_log.h"
#include "platform/web_link_rules.h"
#include "support/log_lines.h"
#include "support/temp_dir.h"

namespace br {
namespace {

using namespace std::chrono_literals;

struct RefusedLink {
    std::string url;
    std::string why;  // part of the diagnostic line
};

const std::vector<RefusedLink> kRefused = {
    {"", "empty"},
    {"file:///etc/passwd", "only http:// and https://"},
    {"javascript:alert(1)", "only http:// and https://"},
    {"ftp://example.com/", "only http:// and https://"},
    {"mailto:someone@example.com", "only http:// and https://"},
    {"https:example.com", "only http:// and https://"},
    {"httpx://example.com", "only http:// and https://"},
    {"--help", "only http:// and https://"},
    {"http://", "no host"},
    {"https://", "no host"},
    {"https:///path", "no host"},
    {"http://:8080/", "no host"},
    {"https://user@/", "no host"},
    {" https://x", "whitespace"},
    {"https://a b", "whitespace"},
    {"https://x;rm -rf ~", "whitespace"},
    {"https://x\n", "control"},
    {"https://x\tpage", "control"},
    {std::string("https://x\0y", 11), "control"},
    {"https://x\x7f", "control"},
};

// Shell metacharacters without whitespace are a valid link; they must reach the opener verbatim.
std::string injectionLink(const std::filesystem::path& dir) {
    // Each of the five pieces would create its own pwned file if a shell read the link: by a
    // semicolon, $(), backticks, a pipe and a redirection. ${IFS} takes the place of spaces, which
    // would get the link refused, so the directory's path must hold none either.
    const std::string d = dir.string();
    return "https://x.example/a;touch${IFS}" + d + "/pwned1&b=$(touch${IFS}" + d + "/pwned2)`touch${IFS}" + d +
           "/pwned3`|tee${IFS}" + d + "/pwned4>" + d + "/pwned5";
}

// The list depends on the directory through its last entry, so a caller that compares results must
// pass the same directory again.
std::vector<std::string> acceptedLinks(const std::filesystem::path& dir) {
    return {"https://example.com",     "http://example.com/path?q=1#frag", "HTTPS://ok.example",
            "HtTp://ok.example:8080/", "https://user@host.example/",       "https://[::1]:8443/",
            injectionLink(dir)};
}

// An opener program that writes its argument count and arguments, one per line, to `record`.
std::filesystem::path writeRecordingOpener(const test::TempDir& dir, const std::filesystem::path& record) {
    // The script writes to a .part file and renames it at the end, so the record appears under its
    // final name only when complete.
    const auto script = dir.write("opener.sh",
                                  "#!/bin/sh\n"
                                  "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > '" +
                                      record.string() +
                                      ".part'\n"
                                      "mv '" +
                                      record.string() + ".part' '" + record.string() + "'\n");
    // Without the execute permission the script could not be started as a program.
    chmod(script.c_str(), 0755);
    return script;
}

// Removing the record keeps one link's result from passing for the next one's. If no record was
// written the result is empty, which matches no expected text.
std::string readAndRemove(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::filesystem::remove(file);
    return text.str();
}

TEST(WebLinkRules, AcceptsHttpAndHttpsWithAHostOnly) {
    test::TempDir dir;
    for (const auto& url : acceptedLinks(dir.path())) EXPECT_TRUE(isOpenableWebLink(url)) << url;
    for (const auto& [url, why] : kRefused) {
        // The message quotes the link because some of these hold control characters.
        EXPECT_FALSE(isOpenableWebLink(url)) << quotedLink(url);
        EXPECT_NE(webLinkProblem(url).find(why), std::string_view::npos) << quotedLink(url);
    }
}

TEST(RecordingLinkOpener, RecordsWhatTheDesktopWouldOpenAndLogsRefusals) {
    test::TempDir dir;
    RecordingLog log;
    RecordingLinkOpener links(log);
    for (const auto& url : acceptedLinks(dir.path())) EXPECT_TRUE(links.open(url));
    for (const auto& refused : kRefused) EXPECT_FALSE(links.open(refused.url));

    EXPECT_EQ(links.opened(), acceptedLinks(dir.path()));
    // The sizes are asserted first because the loop below indexes both lists by the position in
    // kRefused.
    ASSERT_EQ(links.refused().size(), kRefused.size());
    const auto diagnostics = test::diagnosticLines(log);
    ASSERT_EQ(diagnostics.size(), kRefused.size());
    for (std::size_t i = 0; i < kRefused.size(); ++i) {
        EXPECT_EQ(links.refused()[i], kRefused[i].url);
        EXPECT_EQ(diagnostics[i], refusedLinkLine(kRefused[i].url, webLinkProblem(kRefused[i].url)));
    }
}

TEST(DesktopLinkOpener, HandsTheExactLinkToTheOpenerAsItsOnlyArgument) {
    test::TempDir dir;
    const auto record = dir.path() / "argv.txt";
    RecordingLog log;
    DesktopLinkOpener opener(log, writeRecordingOpener(dir, record).string());

    for (const auto& url : acceptedLinks(dir.path())) {
        ASSERT_TRUE(opener.open(url)) << url;
        // The script runs as a separate process, so its record can be read only after it has
        // exited.
        ASSERT_TRUE(opener.waitForOpeners(10s)) << "the opener did not exit for " << url;
        EXPECT_EQ(readAndRemove(record), "1\n" + url + "\n");
    }
    EXPECT_TRUE(test::diagnosticLines(log).empty());

    // Nothing of the link ran as a command, and every opener was reaped (no zombie remains).
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(std::filesystem::exists(dir.path() / ("pwned" + std::to_string(i))));
    // Cleared so that ECHILD can only come from this waitpid. With no children left it returns -1;
    // a running child would give 0 and an unreaped one its process id.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST(DesktopLinkOpener, RefusedLinksNeverStartTheOpenerAndSayWhyOnOneLine) {
    test::TempDir dir;
    const auto record = dir.path() / "argv.txt";
    RecordingLog log;
    DesktopLinkOpener opener(log, writeRecordingOpener(dir, record).string());

    for (const auto& [url, why] : kRefused) {
        // Emptied for each link, so the single line expected below belongs to this one.
        log.clear();
        EXPECT_FALSE(opener.open(url));
        const auto diagnostics = test::diagnosticLines(log);
        ASSERT_EQ(diagnostics.size(), 1u) << quotedLink(url);
        const std::string& line = diagnostics[0];
        EXPECT_NE(line.find(quotedLink(url)), std::string::npos) << line;
        EXPECT_NE(line.find(why), std::string::npos) << line;
        // The length of 3 keeps the NUL in the set of characters searched for.
        EXPECT_EQ(line.find_first_of(std::string("\n\r\0", 3)), std::string::npos) << line;
    }
    // With nothing started there is nothing to wait for, so even a zero limit succeeds.
    EXPECT_TRUE(opener.waitForOpeners(0ms));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST(DesktopLinkOpener, AMissingOpenerProgramIsReportedNotFatal) {
    // One program is given by a path that does not exist, the other by a bare name that has to be
    // looked up; open must report both failures itself by returning false.
    for (const char* program : {"/nonexistent/busroute-opener", "busroute-opener-that-is-not-on-path"}) {
        RecordingLog log;
        DesktopLinkOpener opener(log, program);
        EXPECT_FALSE(opener.open("https://example.com/"));
        const auto diagnostics = test::diagnosticLines(log);
        ASSERT_EQ(diagnostics.size(), 1u);
        EXPECT_NE(diagnostics[0].find(std::string("cannot start ") + program), std::string::npos) << diagnostics[0];
        EXPECT_NE(diagnostics[0].find("\"https://example.com/\""), std::string::npos) << diagnostics[0];
    }
}

}  // namespace
}  // namespace br
