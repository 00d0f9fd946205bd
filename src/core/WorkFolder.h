#pragma once

#include <QByteArray>
#include <QString>

namespace korvan {

// The program's temporary folders (a report being made, LibreOffice's conversion with its
// profile) are named "korvan-vkp-PID-WHAT-XXXXXX" in the system's temporary folder, PID being the
// program's process. What a killed program or a machine crash left there is then known as such:
// LibreOffice's supervisor removes its program's folders when the program dies, and making a
// new folder removes those of processes that no longer run.
QString workFolderTemplate(const QString &what);
// "korvan-vkp-PID-": what every folder of that process begins with.
QByteArray workFolderPrefix(qint64 pid);
// Removes this user's folders of processes that are gone; returns how many it removed.
int removeAbandonedWorkFolders();

} // namespace korvan
