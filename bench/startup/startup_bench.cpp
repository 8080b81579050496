// Start-up as a user feels it, on the X display of DISPLAY (run it under
// xvfb-run, see scripts/measure-startup.sh):
//
//   exec to window    from exec of "surfaces" (no arguments) until its main
//                     window is mapped, which Qt does once the window is
//                     ready to show its first frame
//   help, export      from exec of "surfaces --help" or "surfaces export" to
//                     its exit (the headless commands)
//   first click       the first surface button of a new window (Bezier
//                     surface, density 36) to its frame finished by glFinish
//   later click       the same for the next surface buttons of that window
//
// Every figure is the median of the runs (default 15), in milliseconds.
#include "app/form1.h"
#include "app/viewer_application.h"

#include <GL/gl.h>
#include <QApplication>
#include <QTest>
#include <X11/Xlib.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

pid_t Start(const std::string& program, const std::vector<std::string>& args)
{
    const pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv { const_cast<char*>(program.c_str()) };
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::freopen("/dev/null", "w", stdout);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

// Exec to exit of a headless command.
double CommandRun(const std::string& program, const std::vector<std::string>& args)
{
    const Clock::time_point start = Clock::now();
    const pid_t child = Start(program, args);
    int status = 0;
    waitpid(child, &status, 0);
    return Milliseconds(start, Clock::now());
}

// Exec to the first top-level window of the child mapped; the child is then
// ended. A negative figure when no window appeared within ten seconds.
double WindowRun(Display* display, const std::string& program)
{
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);
    const Clock::time_point start = Clock::now();
    const pid_t child = Start(program, {});
    double figure = -1.0;
    while (Milliseconds(start, Clock::now()) < 10000.0) {
        if (XPending(display) == 0) {
            usleep(200);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            figure = Milliseconds(start, Clock::now());
            break;
        }
    }
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    return figure;
}

// A surface command's frame, finished.
template <typename Command> double ClickRun(surfaces::TForm1& form, Command command)
{
    const Clock::time_point start = Clock::now();
    (form.*command)();
    glFinish();
    return Milliseconds(start, Clock::now());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SURFACES_PROGRAM [RUNS]\n", argv[0]);
        return 2;
    }
    const std::string program = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;

    std::vector<double> window, help, exported;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display: run under xvfb-run\n");
        return 1;
    }
    WindowRun(display, program); // the files in the page cache
    for (int k = 0; k < runs; ++k) {
        window.push_back(WindowRun(display, program));
        help.push_back(CommandRun(program, { "--help" }));
        exported.push_back(CommandRun(program, { "export", "--surface", "bezier", "--seed", "1" }));
    }
    XCloseDisplay(display);

    surfaces::SetViewerSurfaceFormat();
    QApplication application(argc, argv);
    std::vector<double> first, later;
    for (int k = 0; k < runs; ++k) {
        surfaces::TForm1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            return 1;
        QApplication::processEvents();
        first.push_back(ClickRun(form, &surfaces::TForm1::BezButClick));
        later.push_back(ClickRun(form, &surfaces::TForm1::CoonsButtonClick));
        later.push_back(ClickRun(form, &surfaces::TForm1::BezButClick));
    }

    std::printf("exec to window   %8.2f ms\n", Median(window));
    std::printf("help             %8.2f ms\n", Median(help));
    std::printf("export           %8.2f ms\n", Median(exported));
    std::printf("first click      %8.2f ms\n", Median(first));
    std::printf("later click      %8.2f ms\n", Median(later));
    return 0;
}
