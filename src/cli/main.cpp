#include "cli/Cli.h"
#include "cli/Interrupt.h"
#include "core/QtTranslation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Korvan Vkp"));
    QTranslator qtTexts;
    korvan::installQtTranslation(qtTexts);
    korvan::cli::installInterruptHandler();
    if (const QString problem = korvan::cli::argumentEncodingProblem(argc, argv); !problem.isEmpty()) {
        std::fputs(problem.toUtf8().append('\n').constData(), stderr);
        return 2;
    }
    const int code = korvan::cli::run(QCoreApplication::arguments());
    korvan::cli::commandEnded();
    return code;
}
