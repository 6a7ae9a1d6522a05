#pragma once
// TAboutForm: the About box. Over a picture it shows the program's version, the name
// of its executable and the executable's date, a link to the home page, the terms of
// use and an OK button. The rows are made once, when the box is created; the picture is
// decoded, and the texts over it coloured to read on it, when the box is first shown, so
// that a start-up pays nothing for it.

#include <QDialog>
#include <QImage>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace platform {
struct VersionInfo;
}

// Registers the About box's picture and the program icon (resources of a static library).
void initAboutResources();

class TAboutForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY(TAboutForm)
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    // For tests: builds the rows from the given information (none: the fallback line).
    TAboutForm(const platform::VersionInfo* info, QWidget* parent);

    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnClose = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label1 = nullptr; // the home-page link
    QLabel* Label2 = nullptr; // the terms of use
    // The three information rows, left to right: caption label and read-only field.
    QLabel* RowLabels[3] = {nullptr, nullptr, nullptr};
    QLineEdit* RowFields[3] = {nullptr, nullptr, nullptr};

    void Label1Click();
    void btnCloseClick();

    // The home-page address shown and opened by the link.
    static QString homePage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CreateControls();
    // Once, before the box is first painted: the picture and the colours read on it.
    void ShowPicture();
    void FormCreate(const platform::VersionInfo* info);
    // The mean colour of the picture under `area` (client coordinates).
    QColor BackdropUnder(const QRect& area) const;
    // Gives `w` the window-text colour, moved as far as needed to read on the picture.
    void ReadableOnPicture(QWidget* w) const;

    // The picture as shown, in this theme's colours.
    QImage picture_;
};
