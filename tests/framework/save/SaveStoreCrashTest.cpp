#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "../SaveFolderFixture.h"
#include "framework/save/DataCoder.h"
#include "framework/tables/VerinValueMap.h"

namespace {

// The writer saves generation n of every key in this order, so after a kill each key holds a whole generation,
// the keys saved earlier hold one at least as new as those saved later, and none is more than one ahead of "CNT".
std::string textOf(int n) { return "gen" + std::to_string(n) + ":" + std::string(100 + n % 700, char('a' + n % 26)); }

// The writer's reports on its pipe: a generation finished, a register write about to start.
constexpr char kGenerationDone = 'G';
constexpr char kRegisterWrite = 'R';

void report(int fd, char what) {
  if (fd >= 0 && write(fd, &what, 1) < 0) {
    // A full pipe only means the parent reads slowly; keep writing.
  }
}

void saveGeneration(DataCoder* coder, int n, int reportFd = -1) {
  coder->saveValue("TXT", textOf(n));
  coder->saveVector("VEC", std::vector<int>(1 + n % 300, n));
  std::map<std::string, int> map;
  for (int i = 0; i <= n % 40; ++i) map["k" + std::to_string(i)] = n;
  coder->saveMap("MAP", map);
  coder->saveValueMap("JSON", brio::ValueMap{{"n", brio::Value(n)}, {"name", brio::Value("a\"b")}});
  coder->saveValue("CNT", n);
  // Churns the register: TOG is registered and unregistered on alternate generations.
  report(reportFd, kRegisterWrite);
  if (n % 2 != 0) {
    coder->saveKey("TOG");
  } else {
    coder->removeKey("TOG");
  }
}

// Writes generations until killed, reporting on reportFd.
[[noreturn]] void runWriter(int reportFd) {
  DataCoder* coder = DataCoder::getInstance();
  coder->reloadUserData();
  int n = 0;
  coder->loadValue("CNT", &n);
  for (;;) {
    saveGeneration(coder, ++n, reportFd);
    report(reportFd, kGenerationDone);
  }
}

// Reads the writer's reports until `until` arrives, counting the finished generations on the way. A generation syncs
// every record to disk, which can take seconds on a machine busy with other writes, so the bound only catches a
// writer that is stuck (false).
bool readReportsUntil(int fd, char until, int* generations) {
  constexpr int kStuckWriterMs = 120000;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    char byte = 0;
    if (poll(&p, 1, kStuckWriterMs) != 1 || read(fd, &byte, 1) != 1) return false;
    if (byte == kGenerationDone) ++*generations;
    if (byte == until) return true;
  }
}

// The generations reported up to the writer's kill (its write end is closed by then).
int countRemainingGenerations(int fd) {
  int count = 0;
  char bytes[256];
  for (ssize_t got = read(fd, bytes, sizeof bytes); got > 0; got = read(fd, bytes, sizeof bytes)) {
    for (ssize_t i = 0; i < got; ++i) count += bytes[i] == kGenerationDone ? 1 : 0;
  }
  return count;
}

struct Seen {
  int txt = -1, vec = -1, map = -1, json = -1, cnt = -1;
};

Seen readGeneration(DataCoder* coder) {
  Seen s;
  std::string text;
  EXPECT_EQ(coder->loadValue("TXT", &text), UserFileKeyStatus_Saved);
  s.txt = text.size() > 3 ? std::atoi(text.c_str() + 3) : -1;
  EXPECT_EQ(text, textOf(s.txt));

  std::vector<int> vec;
  EXPECT_EQ(coder->loadVector("VEC", vec), UserFileKeyStatus_Saved);
  s.vec = vec.empty() ? -1 : vec.front();
  EXPECT_EQ(vec, std::vector<int>(1 + s.vec % 300, s.vec));

  std::map<std::string, int> map;
  EXPECT_EQ(coder->loadMap("MAP", map), UserFileKeyStatus_Saved);
  s.map = map.empty() ? -1 : map.begin()->second;
  EXPECT_EQ(int(map.size()), 1 + s.map % 40);
  for (const auto& e : map) EXPECT_EQ(e.second, s.map);

  rapidjson::Document doc;
  EXPECT_EQ(coder->loadJsonDoc("JSON", doc), UserFileKeyStatus_Saved);
  const VerinValueMap json(doc);
  s.json = json["n"].asInt();
  EXPECT_EQ(json["name"].asString(), "a\"b");

  EXPECT_EQ(coder->loadValue("CNT", &s.cnt), UserFileKeyStatus_Saved);
  return s;
}

class SaveStoreCrash : public SaveFolderFixture {};

// Each round forks a writer, kills it at a random moment of its next generations, and checks what it left: every
// generation it reported finished is there whole, the records are ordered as written, and the register holds every
// key, the toggled one as its last finished change left it. The rounds are many so that a kill lands inside a
// register write in every run: a register written in place (cut short or emptied by the kill) fails this test.
TEST_F(SaveStoreCrash, RecordsAndRegisterSurviveKillDuringWrite) {
  saveGeneration(coder(), 0);
  std::mt19937 rng(12345);
  Seen last = readGeneration(coder());
  const int rounds = 200;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[1], F_SETFL, O_NONBLOCK);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) runWriter(fds[1]);
    close(fds[1]);
    int acknowledged = 0;
    bool progressed = readReportsUntil(fds[0], kGenerationDone, &acknowledged);
    if (round % 2 == 0) {
      // The kill lands anywhere in the next generations: inside a record write, a rename or a register write.
      usleep(useconds_t(rng() % 4000));
    } else {
      // The kill lands in the first few hundred microseconds of a register write, where a file written in place
      // stands truncated.
      progressed = progressed && readReportsUntil(fds[0], kRegisterWrite, &acknowledged);
      usleep(useconds_t(rng() % 300));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    acknowledged += countRemainingGenerations(fds[0]);
    close(fds[0]);
    ASSERT_TRUE(progressed);
    ASSERT_TRUE(WIFSIGNALED(status));

    coder()->reloadUserData();
    const auto keys = coder()->getAllKeys();
    for (const char* key : {"TXT", "VEC", "MAP", "JSON", "CNT"}) EXPECT_EQ(keys.count(key), 1u) << key;
    const Seen now = readGeneration(coder());
    EXPECT_GE(now.txt, now.vec);
    EXPECT_GE(now.vec, now.map);
    EXPECT_GE(now.map, now.json);
    EXPECT_GE(now.json, now.cnt);
    EXPECT_LE(now.txt, now.cnt + 1);
    EXPECT_GE(now.cnt, last.cnt + acknowledged) << "every finished generation must survive the kill; round " << round;
    // Once the next generation has begun, the last finished one has toggled TOG: registered after odd ones.
    if (now.txt == now.cnt + 1) {
      EXPECT_EQ(keys.count("TOG"), now.cnt % 2 != 0 ? 1u : 0u) << "round " << round;
    }
    last = now;
    for (const std::string& f : brio::FileUtils::getInstance().listFiles(coder()->getUserDataPath())) {
      EXPECT_EQ(f.find(".~tmp"), std::string::npos) << f;
    }
    if (HasFailure()) break;
  }
}

}  // namespace
