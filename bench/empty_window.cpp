// The baseline of the program's start-up (scripts/measure-program.py --household): the
// least a Qt Widgets window of the program's shape costs from exec to idle. A main window
// of the program's size with a menu bar of three menus, two tabs, and on the first an
// eight-column tree view with its header; shown, then the event loop until it is killed.
// Nothing else: no list, no translations, no icons, no settings.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Empty window"));
    for (const char* menu : {"&File", "&Items", "&Help"})
        window.menuBar()->addMenu(QString::fromLatin1(menu))->addAction(QStringLiteral("Entry"));
    auto* tabs = new QTabWidget(&window);
    auto* view = new QTreeView;
    auto* model = new QStandardItemModel(0, 8, view);
    model->setHorizontalHeaderLabels({QStringLiteral("Got It"), QStringLiteral("Qty"), QStringLiteral("Item"),
                                      QStringLiteral("Price"), QStringLiteral("Amount"), QStringLiteral("Store"),
                                      QStringLiteral("Aisle"), QStringLiteral("Notes")});
    view->setModel(model);
    view->setRootIsDecorated(false);
    tabs->addTab(view, QStringLiteral("Items"));
    tabs->addTab(new QWidget, QStringLiteral("Report"));
    window.setCentralWidget(tabs);
    window.resize(717, 420);
    window.show();
    return QApplication::exec();
}
