#pragma once
// TItemForm: the small modal dialog in which one item is typed or changed. It checks
// nothing and changes no row: the item commands fill it, show it and read its boxes back.

#include <QDialog>
#include <QString>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class NameList;

class TItemForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(TItemForm)
public:
    // Modal results of Execute.
    static constexpr int mrOk = 1;
    static constexpr int mrCancel = 2;

    explicit TItemForm(QWidget* parent = nullptr);

    // Fills every box afresh, selects the store and aisle (compared without regard to
    // case; shown as given when not listed), shows the dialog modally and returns mrOk or
    // mrCancel.
    int Execute(const QString& qty, const QString& item, const QString& price, const QString& store,
                const QString& aisle, const QString& notes, const NameList& storeNames,
                const NameList& aisleNames, const QString& caption);

    // The boxes' texts, read after mrOk (the combo boxes give the typed or chosen text).
    QString QtyText() const;
    QString ItemText() const;
    QString PriceText() const;
    QString StoreText() const;
    QString AisleText() const;
    QString NotesText() const;

    // ---- Controls ----
    QLabel* Label1 = nullptr; // "Qty"
    QLabel* Label2 = nullptr; // "Item"
    QLabel* Label3 = nullptr; // "Price"
    QLabel* Label4 = nullptr; // "Store"
    QLabel* Label5 = nullptr; // "Aisle"
    QLineEdit* edtQty = nullptr;
    QLineEdit* edtItem = nullptr;
    QLineEdit* edtPrice = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QComboBox* cbStores = nullptr;
    QComboBox* cbAisle = nullptr;
    QLineEdit* edtNotes = nullptr;
    QLabel* Label6 = nullptr; // "Notes:"

    // Focus to the description box with its text selected.
    void FormActivate();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void CreateControls();
    // Escape released in an input box cancels the dialog; true when the key was used.
    bool edtQtyKeyUp(QKeyEvent* e);
    bool isInputBox(QObject* o) const;

    bool activatedSinceShow_ = false;
    // An Escape press began in an input box (not in a combo box's open list).
    bool escapePressedInBox_ = false;
};
