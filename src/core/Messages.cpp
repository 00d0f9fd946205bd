#include "core/Messages.h"

#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <functional>

namespace korvan {

namespace {

class StderrSink : public MessageSink {
public:
    void error(const QString &text) override { print(text); }
    void information(const QString &text) override { print(text); }
    void warning(const QString &text) override { print(text); }
    bool question(const QString &text) override
    {
        print(text);
        return false;
    }

private:
    static void print(const QString &text)
    {
        std::fputs(text.toUtf8().constData(), stderr);
        std::fputc('\n', stderr);
    }
};

StderrSink defaultSink;
MessageSink *current = &defaultSink;

// A command run beside the window may meet a message (a hook's refusal): the message box is the
// window's, shown on its thread while the command waits for the answer.
bool onMainThread(const std::function<bool()> &show)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return show();
    bool answer = false;
    QMetaObject::invokeMethod(
        app, [&] { answer = show(); }, Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace

void Messages::error(const QString &text)
{
    onMainThread([&] {
        current->error(text);
        return true;
    });
}
void Messages::information(const QString &text)
{
    onMainThread([&] {
        current->information(text);
        return true;
    });
}
void Messages::warning(const QString &text)
{
    onMainThread([&] {
        current->warning(text);
        return true;
    });
}
bool Messages::question(const QString &text)
{
    return onMainThread([&] { return current->question(text); });
}
bool Messages::cautiousQuestion(const QString &text)
{
    return onMainThread([&] { return current->cautiousQuestion(text); });
}

MessageSink *Messages::install(MessageSink *sink)
{
    MessageSink *previous = current == &defaultSink ? nullptr : current;
    current = sink ? sink : &defaultSink;
    return previous;
}

} // namespace korvan
