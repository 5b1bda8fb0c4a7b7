/*
 * Builds the About dialog as a fixed-size window: a sunken panel holding the icon, product,
 * version, build and description labels, above a centred OK button. A double-click on the
 * description label reaches the dialog's event filter, which flips edit mode. setEditMode shows or
 * hides the edition label and emits editModeChanged only when the state really changes. The dialog
 * is centred on the primary screen each time it is shown.
 */
#include "aboutbox.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QPixmap>
#include <QVBoxLayout>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Gives the label an object name and parents it to the caller's widget, so Qt deletes it together
// with the dialog.
QLabel *makeLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"AboutBox"_s);
    setWindowTitle(u"О программе"_s);
    // This hint, together with the fixed size constraint on the layout below, keeps the operator
    // from resizing the dialog.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto *panel = new QFrame(this);
    panel->setObjectName(u"Panel1"_s);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);

    auto *icon = makeLabel(u"ProgramIcon"_s, {}, panel);
    icon->setPixmap(QPixmap(u":/icons/vintrel-48.png"_s));
    auto *product = makeLabel(u"ProductName"_s, u"Product Name: Vintrel"_s, panel);
    QFont bold = product->font();
    bold.setBold(true);
    product->setFont(bold);
    auto *version = makeLabel(u"Version"_s, u"Version 1 (12/07/2001)"_s, panel);
    // The build's own version, the one --version and the package show.
    auto *build =
        makeLabel(u"BuildVersion"_s, u"Сборка %1"_s.arg(QStringLiteral(VINTREL_VERSION)), panel);
    // Hidden at first because edit mode starts off; setEditMode toggles its visibility.
    m_edition = makeLabel(u"Edition"_s, u"Редакция :"_s, panel);
    m_edition->hide();
    m_comments =
        makeLabel(u"Comments"_s, u"Программа для обслуживания соревнований по фехтованию"_s, panel);
    m_comments->setWordWrap(true);
    // Sends the label's events through eventFilter, so that a double-click on it toggles edit
    // mode.
    m_comments->installEventFilter(this);

    auto *head = new QHBoxLayout;
    head->addWidget(icon, 0, Qt::AlignTop);
    auto *names = new QVBoxLayout;
    names->addWidget(product);
    names->addWidget(version);
    names->addWidget(build);
    names->addWidget(m_edition);
    head->addLayout(names, 1);
    auto *panelLayout = new QVBoxLayout(panel);
    panelLayout->addLayout(head);
    panelLayout->addSpacing(8);
    panelLayout->addWidget(m_comments);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    ok->setObjectName(u"OKButton"_s);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    buttons->setCenterButtons(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(panel);
    layout->addWidget(buttons);
    // SetFixedSize makes the dialog exactly as large as its contents need, so the description's
    // minimum width decides how wide its wrapped text runs.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_comments->setMinimumWidth(260);
}

void AboutBox::setEditMode(bool on)
{
    // Returning on no change means editModeChanged fires at most once for each real switch.
    if (on == m_editMode) return;
    m_editMode = on;
    m_edition->setVisible(on);
    emit editModeChanged(on);
}

bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_comments && event->type() == QEvent::MouseButtonDblClick) {
        setEditMode(!m_editMode);
        // Consuming the double-click keeps it from reaching the label itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring runs after the base handler so that rect() already has the final fixed size. With
    // no primary screen, the window stays where Qt placed it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace vintrel
