// A program whose end is held up as a worker can hold up Tavelo's: a task on Qt's shared thread
// pool that never returns, which the application object's end waits for. It ends its event
// loop by a stop signal or by itself (as the close button does, with the code given), behind
// the host's exit deadline. Arguments: "stuck" or "free", then "signal" or an exit code.
#include "ExitDeadline.h"
#include "QuitOnSignal.h"

#include <QCoreApplication>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[]) {
    ExitDeadline deadline(std::chrono::milliseconds(1500));
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 3)
        return 2;
    QuitOnSignal quitOnSignal(deadline.descriptor());
    if (arguments.at(1) == QLatin1String("stuck"))
        QThreadPool::globalInstance()->start([] {
            for (;;)
                ::pause();
        });
    if (arguments.at(2) != QLatin1String("signal")) {
        const int code = arguments.at(2).toInt();
        QTimer::singleShot(100, &application, [code] { QCoreApplication::exit(code); });
    }
    std::puts("ready");
    std::fflush(stdout);
    const int code = application.exec();
    deadline.arm(code);
    return code;
}
