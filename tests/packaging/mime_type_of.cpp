// Prints the MIME type that Qt (and so a Qt-based file manager) gives each file named on
// the command line, one per line, reading the MIME database of the environment.

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase db;
    QTextStream out(stdout);
    for (const QString& file : QCoreApplication::arguments().mid(1))
        out << db.mimeTypeForFile(file).name() << '\n';
    return 0;
}
