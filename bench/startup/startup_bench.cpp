// Start-up of a program on an X server, timed from its exec by what the
// server itself sees: the first damage to the screen (the first painted frame)
// and the last damage before the screen stays still for a while (settled).
// Peak memory comes from the kernel: VmHWM once settled, and wait4's ru_maxrss.
//
// Runs the app and a baseline (an empty window of the same size) alternately,
// so both see the same machine load, then prints medians and ratios.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start, Clock::time_point at) {
  return std::chrono::duration<double, std::milli>(at - start).count();
}

struct Sample {
  double firstFrameMs = -1;
  double settledMs = -1;
  long peakKb = 0;  // VmHWM read once settled
  long maxRssKb = 0;  // ru_maxrss when the program has ended
  int frames = 0;  // damage events seen
};

struct Options {
  int rounds = 21;
  int quietMs = 400;
  int timeoutMs = 30000;
  std::vector<std::string> app;
  std::vector<std::string> baseline;
  bool verbose = false;
};

long procKb(pid_t pid, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line)) {
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
  }
  return 0;
}

// Drops every event already queued (the previous run's window going away).
void drain(Display* dpy, int settleMs) {
  const auto until = Clock::now() + std::chrono::milliseconds(settleMs);
  XEvent ev;
  while (Clock::now() < until) {
    while (XPending(dpy)) XNextEvent(dpy, &ev);
    usleep(10000);
  }
  XSync(dpy, False);
  while (XPending(dpy)) XNextEvent(dpy, &ev);
}

Sample runOnce(Display* dpy, int damageEvent, const std::vector<std::string>& cmd, const Options& opt) {
  std::vector<char*> argv;
  for (const std::string& a : cmd) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  Sample s;
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("fork");
    std::exit(2);
  }
  if (pid == 0) {
    execv(argv[0], argv.data());
    std::perror("execv");
    _exit(127);
  }
  Clock::time_point last{};
  bool seen = false;
  pollfd pfd{ConnectionNumber(dpy), POLLIN, 0};
  for (;;) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type != damageEvent + XDamageNotify) continue;
      const Clock::time_point now = Clock::now();
      if (!seen) s.firstFrameMs = msSince(start, now);
      seen = true;
      last = now;
      ++s.frames;
    }
    const Clock::time_point now = Clock::now();
    if (seen && msSince(last, now) >= opt.quietMs) break;
    if (msSince(start, now) >= opt.timeoutMs) {
      std::fprintf(stderr, "startup_bench: %s did not settle within %d ms\n", argv[0], opt.timeoutMs);
      break;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "startup_bench: %s ended before it settled (status %d)\n", argv[0], status);
      return Sample{};
    }
    pfd.revents = 0;
    poll(&pfd, 1, 5);
  }
  if (seen) s.settledMs = msSince(start, last);
  s.peakKb = procKb(pid, "VmHWM");
  kill(pid, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  s.maxRssKb = usage.ru_maxrss;
  return s;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void usage() {
  std::fprintf(stderr,
               "usage: startup_bench [--rounds N] [--quiet-ms MS] [--timeout-ms MS] [--verbose]\n"
               "                     --baseline PROGRAM [ARGS...] --app PROGRAM [ARGS...]\n"
               "Needs an X server with the DAMAGE extension in DISPLAY (Xvfb has it).\n");
}

}  // namespace

int main(int argc, char** argv) {
  Options opt;
  std::vector<std::string>* into = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) opt.rounds = std::atoi(argv[++i]), into = nullptr;
    else if (a == "--quiet-ms" && i + 1 < argc) opt.quietMs = std::atoi(argv[++i]), into = nullptr;
    else if (a == "--timeout-ms" && i + 1 < argc) opt.timeoutMs = std::atoi(argv[++i]), into = nullptr;
    else if (a == "--verbose") opt.verbose = true, into = nullptr;
    else if (a == "--app") into = &opt.app;
    else if (a == "--baseline") into = &opt.baseline;
    else if (into) into->push_back(a);
    else return usage(), 2;
  }
  if (opt.app.empty() || opt.baseline.empty() || opt.rounds < 1) return usage(), 2;

  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    std::fprintf(stderr, "startup_bench: cannot open the X display (is DISPLAY set?)\n");
    return 2;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(dpy, &damageEvent, &damageError)) {
    std::fprintf(stderr, "startup_bench: the X server has no DAMAGE extension\n");
    return 2;
  }
  int major = 1, minor = 1;
  XDamageQueryVersion(dpy, &major, &minor);
  // Damage on the root window covers drawing into every window on the screen.
  XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportRawRectangles);
  XSync(dpy, False);

  // One run of each first, not counted: files in the page cache, the app's
  // working copy of its database in place, as on every start but the first.
  runOnce(dpy, damageEvent, opt.baseline, opt);
  drain(dpy, 200);
  runOnce(dpy, damageEvent, opt.app, opt);
  drain(dpy, 200);

  std::vector<Sample> base, app;
  for (int r = 0; r < opt.rounds; ++r) {
    // Alternate which goes first, so neither always follows the other.
    for (int k = 0; k < 2; ++k) {
      const bool appTurn = (r % 2 == 0) == (k == 1);
      const Sample s = runOnce(dpy, damageEvent, appTurn ? opt.app : opt.baseline, opt);
      drain(dpy, 200);
      if (s.settledMs < 0) return 1;
      (appTurn ? app : base).push_back(s);
      if (opt.verbose)
        std::printf("round %2d %-8s first %7.1f ms  settled %7.1f ms  peak %6.1f MB  maxrss %6.1f MB  frames %d\n",
                    r + 1, appTurn ? "app" : "baseline", s.firstFrameMs, s.settledMs, s.peakKb / 1024.0,
                    s.maxRssKb / 1024.0, s.frames);
    }
  }

  auto column = [](const std::vector<Sample>& v, double Sample::*field) {
    std::vector<double> out;
    for (const Sample& s : v) out.push_back(s.*field);
    return median(out);
  };
  auto columnKb = [](const std::vector<Sample>& v, long Sample::*field) {
    std::vector<double> out;
    for (const Sample& s : v) out.push_back(s.*field / 1024.0);
    return median(out);
  };
  const double bFirst = column(base, &Sample::firstFrameMs), aFirst = column(app, &Sample::firstFrameMs);
  const double bSettled = column(base, &Sample::settledMs), aSettled = column(app, &Sample::settledMs);
  const double bPeak = columnKb(base, &Sample::peakKb), aPeak = columnKb(app, &Sample::peakKb);
  const double bRss = columnKb(base, &Sample::maxRssKb), aRss = columnKb(app, &Sample::maxRssKb);
  // Each round's two starts ran one after the other, under the same load: the
  // ratio within a round moves far less between runs than either column does.
  auto pairedRatio = [&](double Sample::*field) {
    std::vector<double> ratios;
    for (size_t r = 0; r < app.size() && r < base.size(); ++r) ratios.push_back(app[r].*field / base[r].*field);
    return median(ratios);
  };
  std::printf("\nmedians of %d alternating rounds (quiet period %d ms)\n", opt.rounds, opt.quietMs);
  std::printf("%-26s %12s %12s %8s\n", "", "baseline", "app", "ratio");
  std::printf("%-26s %9.1f ms %9.1f ms %7.2fx\n", "first painted frame", bFirst, aFirst, aFirst / bFirst);
  std::printf("%-26s %9.1f ms %9.1f ms %7.2fx\n", "settled (last repaint)", bSettled, aSettled, aSettled / bSettled);
  std::printf("%-26s %9.1f MB %9.1f MB %7.2fx\n", "peak memory, idle (VmHWM)", bPeak, aPeak, aPeak / bPeak);
  std::printf("%-26s %9.1f MB %9.1f MB %7.2fx\n", "peak memory, at exit", bRss, aRss, aRss / bRss);
  std::printf("\nmedian of the %d rounds' own ratios: first painted frame %.2fx, settled %.2fx\n", opt.rounds,
              pairedRatio(&Sample::firstFrameMs), pairedRatio(&Sample::settledMs));
  XCloseDisplay(dpy);
  return 0;
}
