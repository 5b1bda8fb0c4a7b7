/*
 * A row of ten tool buttons that drives a DataSet. Four buttons move the cursor, refresh needs a
 * Table, and five edit buttons need a Table with editing allowed. bind connects the set's scroll
 * and reset signals, and a table's state changes, to updateButtons, which recomputes which buttons
 * are enabled. trigger runs a button's custom action or runDefault, inside runCommand when a
 * prompter is bound, and then updates the buttons again.
 */
#include "dbnavigator.h"

#include "app/command.h"
#include "app/prompter.h"

#include "data/storeerror.h"
#include "data/table.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// kLooks is indexed by Button value, so its entries must stay in the enum's order.
struct ButtonLook {
    const char16_t *name;
    const char16_t *glyph;
    const char16_t *hint;
};

// Glyphs rather than theme icons: they look the same on every desktop.
constexpr ButtonLook kLooks[DBNavigator::ButtonCount] = {
    {u"nbFirst", u"|◀", u"Первая запись"},      {u"nbPrior", u"◀", u"Предыдущая запись"},
    {u"nbNext", u"▶", u"Следующая запись"},     {u"nbLast", u"▶|", u"Последняя запись"},
    {u"nbInsert", u"+", u"Добавить запись"},    {u"nbDelete", u"−", u"Удалить запись"},
    {u"nbEdit", u"▲", u"Изменить запись"},      {u"nbPost", u"✔", u"Сохранить изменения"},
    {u"nbCancel", u"✘", u"Отменить изменения"}, {u"nbRefresh", u"↻", u"Обновить данные"},
};

} // namespace

DBNavigator::DBNavigator(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int b = 0; b < ButtonCount; ++b) {
        auto *button = new QToolButton(this);
        const ButtonLook &look = kLooks[b];
        button->setObjectName(QString::fromUtf16(look.name));
        button->setText(QString::fromUtf16(look.glyph));
        button->setToolTip(QString::fromUtf16(look.hint));
        button->setStatusTip(QString::fromUtf16(look.hint));
        button->setMinimumSize(28, 24);
        button->setFocusPolicy(Qt::NoFocus); // a click must not take focus from a typed value
        // b is captured by value, so each button triggers its own Button.
        connect(button, &QToolButton::clicked, this, [this, b] { trigger(Button(b)); });
        layout->addWidget(button);
        m_buttons[size_t(b)] = button;
    }
    updateButtons();
}

// The Button value indexes kLooks directly.
QString DBNavigator::hint(Button button)
{
    return QString::fromUtf16(kLooks[button].hint);
}

void DBNavigator::bind(Table *table, Prompter *prompter)
{
    // A Table goes through the DataSet overload, which finds the table again with qobject_cast.
    bind(static_cast<DataSet *>(table), prompter);
}

void DBNavigator::bind(DataSet *set, Prompter *prompter)
{
    // Connections to a previously bound set are dropped before the new set is taken.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_set = set;
    // This is null for a plain DataSet, which leaves the edit and refresh buttons disabled.
    m_table = qobject_cast<Table *>(set);
    m_prompter = prompter;
    if (set) {
        m_connections << connect(set, &DataSet::afterScroll, this, &DBNavigator::updateButtons)
                      << connect(set, &DataSet::rowsReset, this, &DBNavigator::updateButtons);
    }
    if (m_table)
        m_connections << connect(m_table, &Table::stateChanged, this, &DBNavigator::updateButtons);
    updateButtons();
}

void DBNavigator::setEditingAllowed(bool on)
{
    m_editingAllowed = on;
    updateButtons();
}

void DBNavigator::setButtonVisible(Button b, bool visible)
{
    m_buttons[size_t(b)]->setVisible(visible);
}

void DBNavigator::setAction(Button b, std::function<void()> action)
{
    m_actions[size_t(b)] = std::move(action);
}

void DBNavigator::trigger(Button b)
{
    // Disabled buttons are ignored, so trigger obeys the same rules as a click.
    if (!m_set || !m_buttons[size_t(b)]->isEnabled()) return;
    const auto run = [this, b] {
        // A custom action replaces the default for that button, including its editing checks.
        if (m_actions[size_t(b)])
            m_actions[size_t(b)]();
        else
            runDefault(b);
        return true;
    };
    if (m_prompter)
        runCommand(*m_prompter, run);
    else
        run();
    // The buttons are refreshed even if the action emitted no signal that updateButtons listens
    // to.
    updateButtons();
}

void DBNavigator::runDefault(Button b)
{
    switch (b) {
    case First:
        m_set->first();
        return;
    case Prior:
        m_set->prior();
        return;
    case Next:
        m_set->next();
        return;
    case Last:
        m_set->last();
        return;
    case Refresh:
        if (m_table) m_table->refresh();
        return;
    default:
        break;
    }
    // Insert, Delete, Edit, Post and Cancel act only on a table with editing allowed.
    if (!m_table || !m_editingAllowed) return;
    Table &t = *m_table;
    switch (b) {
    case Insert:
        t.append();
        break;
    case Delete:
        // Without a prompter, the record is deleted without confirmation.
        if (!m_prompter || m_prompter->confirmDestructive(u"Удалить запись?"_s)) t.remove();
        break;
    case Edit:
        t.edit();
        break;
    case Post:
        t.post();
        break;
    case Cancel:
        t.cancel();
        break;
    default:
        break;
    }
}

void DBNavigator::updateButtons()
{
    // A plain DataSet counts as open, while a Table must report isOpen.
    const bool open = m_set && (!m_table || m_table->isOpen());
    const bool editable = open && m_table && m_editingAllowed;
    const bool editing = editable && m_table->isEditing();
    const bool hasRows = open && !m_set->isEmpty();
    // With 5 rows and row 0 current, First and Prior are off; at row 4, Next and Last are off. An
    // empty set turns off all four moves.
    const bool atFirst = !hasRows || m_set->currentRow() <= 0;
    const bool atLast = !hasRows || m_set->currentRow() >= m_set->recordCount() - 1;
    const auto enable = [this](Button b, bool on) { m_buttons[size_t(b)]->setEnabled(on); };
    enable(First, !atFirst);
    enable(Prior, !atFirst);
    enable(Next, !atLast);
    enable(Last, !atLast);
    enable(Insert, editable);
    enable(Delete, editable && hasRows);
    enable(Edit, editable && hasRows && !editing);
    enable(Post, editing);
    enable(Cancel, editing);
    enable(Refresh, open && m_table);
}

} // namespace vintrel
