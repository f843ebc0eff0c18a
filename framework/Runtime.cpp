#include "Runtime.h"

#include <QApplication>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Application.h"
#include "CancelKeys.h"
#include "Controls.h"
#include "Gate.h"
#include "Graphics.h"
#include "Menu.h"
#include "Thread.h"
#include "Window.h"

namespace fw {

namespace {

QApplication* gApp = nullptr;
int gExitStatus = 0;
// A copy of argc that lives as long as the process, for the event system to be made from.
int gArgc = 0;

// Each class is registered under its parent's name, with Object as the root and an empty parent.
void RegisterFrameworkClasses() {
    RegisterClass<Object>("Object", "");
    RegisterClass<Application>("Application", "Object");
    RegisterClass<FolderItem>("FolderItem", "Object");
    RegisterClass<Picture>("Picture", "Object");
    RegisterClass<Graphics>("Graphics", "Object");
    RegisterClass<Window>("Window", "Object");
    RegisterClass<RectControl>("RectControl", "Object");
    RegisterClass<Canvas>("Canvas", "RectControl");
    RegisterClass<PushButton>("PushButton", "RectControl");
    RegisterClass<RadioButton>("RadioButton", "RectControl");
    RegisterClass<TextField>("TextField", "RectControl");
    RegisterClass<StaticText>("StaticText", "RectControl");
    RegisterClass<MenuItem>("MenuItem", "Object");
    RegisterClass<MenuBar>("MenuBar", "MenuItem");
    RegisterClass<QuitMenuItem>("QuitMenuItem", "MenuItem");
    RegisterClass<AppleMenuItem>("AppleMenuItem", "MenuItem");
    RegisterClass<Thread>("Thread", "Object");
}

// QT_QPA_PLATFORM counts whatever its value, while DISPLAY and WAYLAND_DISPLAY count only when set
// and non-empty.
bool HasDisplay() {
    if (std::getenv("QT_QPA_PLATFORM")) return true;
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

}  // namespace

bool RuntimeStart(int& argc, char** argv) {
    std::string programName = "velmora";
    if (argc > 0 && argv[0]) {
        std::string p = argv[0];
        // For "/usr/bin/tool" this gives "tool"; with no slash, npos + 1 wraps to 0 and the whole
        // argument is kept.
        programName = p.substr(p.find_last_of('/') + 1);
    }
    if (!HasDisplay()) {
        std::fprintf(stderr, "%s: no display to open windows on (DISPLAY is not set); start it under a virtual one: xvfb-run -a %s\n",
                     programName.c_str(), argc > 0 && argv[0] ? argv[0] : "velmora");
        return false;
    }
    RegisterFrameworkClasses();
    gArgc = argc;
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    gApp = detail::NewEventSystem(gArgc, argv);
    detail::StartDispatch(programName);
    detail::SetDefaultFont();
    detail::SetExecutablePath(QCoreApplication::applicationFilePath().toStdString());
    return true;
}

void Initialise(const Delegate& startup) {
    // The start-up callback runs on the gate, which is let go on return or on an exception.
    Gate::Hold hold;
    if (startup) startup();
}

void RunEventLoop() {
    if (!gApp) return;
    detail::RequireUiThread("RunEventLoop");
    // Its end sweeps the threads for good: a second loop could start none.
    static bool ran = false;
    // std::exchange sets the flag and returns its old value, so only the first call gets past
    // this.
    if (std::exchange(ran, true)) detail::Refuse("RunEventLoop", "called a second time: a process runs one event loop");
    // The threads end also when an exception escapes the loop.
    struct EndThreads {
        ~EndThreads() { EndAllThreads(); }
    } endThreads;
    // Once exec returns, endThreads' destructor runs EndAllThreads before RunEventLoop returns.
    QApplication::exec();
}

void ReportUnhandledException(std::exception_ptr e, const std::string& where) {
    std::fprintf(stderr, "%s: unhandled %s in %s\n", detail::ProgramName().c_str(), ExceptionClassName(e).c_str(),
                 where.c_str());
    std::fflush(stderr);
    // RuntimeExit later returns this status.
    gExitStatus = 1;
}

void FinaliseModules() {
    // Also where the event loop never ran (a start-up that raised after starting a
    // thread): a thread left unjoined would end the process by std::terminate.
    EndAllThreads();
    detail::FinaliseWindowRecord();
}

int RuntimeExit() {
    // Posts are stopped before the application is deleted, so a late post is dropped rather than
    // delivered to a receiver that is gone.
    detail::StopDispatch();
    delete gApp;
    gApp = nullptr;
    return gExitStatus;
}

}  // namespace fw
