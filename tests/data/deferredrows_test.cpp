// Rows read when first looked at: what the file holds, how odd storage is read, and a table
// that is filtered, reordered, edited or undone before anything has looked at it.

#include "datatestutil.h"

#include "data/store.h"

#include <QDate>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// A workspace filled through its own connection before the data module opens it.
class FilledBeforeOpening : public ::testing::Test {
protected:
    void fill(const QStringList &statements)
    {
        Store store(ws.databaseFile());
        for (const QString &sql : statements)
            store.exec(sql);
    }
    // Participants of aspect 0; by surname: 3 Абрамов, 1 Борисов, 2 Власов; by start: 2, 3, 1.
    void fillParticipants()
    {
        fill({u"INSERT INTO T_PART (NUM, NUM_ASPECT, SURNAME, START) VALUES (1, 0, 'Борисов', 3)"_s,
              u"INSERT INTO T_PART (NUM, NUM_ASPECT, SURNAME, START) VALUES (2, 0, 'Власов', 1)"_s,
              u"INSERT INTO T_PART (NUM, NUM_ASPECT, SURNAME, START) VALUES (3, 0, 'Абрамов', 2)"_s,
              u"INSERT INTO T_PART (NUM, NUM_ASPECT, SURNAME, START) VALUES (4, 1, 'Гусев', 4)"_s});
    }

    TempWorkspace ws;
};

struct StoredValue {
    const char *column; // a column of T_PERSON
    const char *sql;    // the value stored there, as SQL
    const char *field;  // the field that shows it
    QVariant expected;
};

class OddStorage : public FilledBeforeOpening, public ::testing::WithParamInterface<StoredValue> {};

// Whatever the column holds, the field shows it as its type: another program may have written it.
TEST_P(OddStorage, IsReadAsTheFieldsType)
{
    const StoredValue &v = GetParam();
    fill({u"INSERT INTO T_ORG (NUM, ORG_SHORT) VALUES (12, 'Клинок')"_s,
          u"INSERT INTO T_PERSON (NUM, SURNAME, %1) VALUES (5, 'Иванов', %2)"_s.arg(
              QString::fromLatin1(v.column), QString::fromUtf8(v.sql))});
    const auto dm = ws.openDm();
    const QVariant shown = dm->tbl_PERSON->value(QString::fromLatin1(v.field));
    EXPECT_EQ(shown.typeId(), v.expected.typeId()) << v.sql;
    EXPECT_EQ(shown, v.expected) << v.sql;
}

INSTANTIATE_TEST_SUITE_P(
    Person, OddStorage,
    ::testing::Values(StoredValue{"BIRTHDAY", "'2001-02-03'", "BIRTHDAY", QDate(2001, 2, 3)},
                      StoredValue{"BIRTHDAY", "'2001-02-03 10:30:00'", "BIRTHDAY",
                                  QDate(2001, 2, 3)},
                      StoredValue{"BIRTHDAY", "'2001-02-30'", "BIRTHDAY", QVariant()},
                      StoredValue{"BIRTHDAY", "'03.02.2001'", "BIRTHDAY", QVariant()},
                      StoredValue{"BIRTHDAY", "'2001-2-3'", "BIRTHDAY", QVariant()},
                      StoredValue{"BIRTHDAY", "''", "BIRTHDAY", QVariant()},
                      StoredValue{"BIRTHDAY", "NULL", "BIRTHDAY", QVariant()},
                      StoredValue{"NUM_ORG", "'12'", "NUM_ORG", 12},
                      StoredValue{"NUM_ORG", "12.0", "NUM_ORG", 12},
                      StoredValue{"NUM_ORG", "'двенадцать'", "NUM_ORG", 0},
                      StoredValue{"NUM_ORG", "12", "nameorg", u"Клинок"_s},
                      StoredValue{"NUM_ORG", "13", "nameorg", QVariant()},
                      StoredValue{"PASSPORT", "0", "PASSPORT", false},
                      StoredValue{"PASSPORT", "5", "PASSPORT", true},
                      StoredValue{"TRAINER", "'1'", "TRAINER", true},
                      StoredValue{"NAME", "'Пётр\tИльич'", "NAME", u"Пётр\tИльич"_s},
                      StoredValue{"NAME", "''", "NAME", u""_s},
                      StoredValue{"NAME", "'Ёж'", "famname", u"Иванов Ёж"_s}));

TEST_F(FilledBeforeOpening, FirstLookShowsTheFileInOrderFromTheFirstRow)
{
    fillParticipants();
    const auto dm = ws.openDm();
    // Written by another program after the opening, before anything looked.
    fill({u"INSERT INTO T_PART (NUM, NUM_ASPECT, SURNAME, START) VALUES (5, 0, 'Белов', 5)"_s});
    Table &part = *dm->tbl_PART;
    part.applyFilter(u"NUM_ASPECT=0"_s);
    EXPECT_EQ(columnTexts(part, u"NUM"_s), QStringList({u"3"_s, u"5"_s, u"1"_s, u"2"_s}));
    EXPECT_EQ(part.recNo(), 1);
    EXPECT_FALSE(part.eof());
}

// A new order keeps the current row, also when nothing had looked at the rows before.
TEST_F(FilledBeforeOpening, NewOrderKeepsTheCurrentRow)
{
    fillParticipants();
    const auto dm = ws.openDm();
    Table &part = *dm->tbl_PART;
    part.applyFilter(u"NUM_ASPECT=0"_s);
    part.setIndexName(u"ind_start"_s);
    EXPECT_EQ(columnTexts(part, u"NUM"_s), QStringList({u"2"_s, u"3"_s, u"1"_s}));
    EXPECT_EQ(part.intValue(u"NUM"_s), 3); // Абрамов, first by surname, second by start
    EXPECT_EQ(part.recNo(), 2);
}

TEST_F(FilledBeforeOpening, EditsBeforeAnyLookKeepTheOtherRows)
{
    fillParticipants();
    const auto dm = ws.openDm();
    Table &part = *dm->tbl_PART;
    addRow(part, {{u"NUM_ASPECT"_s, 2}, {u"SURNAME"_s, u"Белов"_s}});
    EXPECT_EQ(columnTexts(part, u"SURNAME"_s),
              QStringList({u"Абрамов"_s, u"Белов"_s, u"Борисов"_s, u"Власов"_s, u"Гусев"_s}));

    const auto fresh = ws.openDm();
    fresh->tbl_PART->remove(); // the current row: the first by surname
    EXPECT_EQ(columnTexts(*fresh->tbl_PART, u"SURNAME"_s),
              QStringList({u"Белов"_s, u"Борисов"_s, u"Власов"_s, u"Гусев"_s}));
    EXPECT_EQ(fileCount(ws.databaseFile(), u"T_PART"_s), 4);

    const auto third = ws.openDm();
    third->tbl_PART->edit();
    third->tbl_PART->setValue(u"SURNAME"_s, u"Яковлев"_s);
    third->tbl_PART->post();
    EXPECT_EQ(columnTexts(*third->tbl_PART, u"SURNAME"_s),
              QStringList({u"Борисов"_s, u"Власов"_s, u"Гусев"_s, u"Яковлев"_s}));
}

TEST_F(FilledBeforeOpening, UndoneCommandLeavesUnreadRowsAsTheFileHolds)
{
    fill({u"INSERT INTO T_OBSL (NUM_PERS, SURNAME, JOB) VALUES (7, 'Орлов', 'Секретарь')"_s});
    const auto dm = ws.openDm();
    {
        Transaction command(dm->store());
        dm->store().exec(u"INSERT INTO T_OBSL (NUM_PERS, SURNAME) VALUES (8, 'Лишний')"_s);
        dm->tbl_OBSL->setFiltered(true);
        // Leaving without commit undoes the row and re-reads every table.
    }
    EXPECT_EQ(columnTexts(*dm->tbl_OBSL, u"SURNAME"_s), QStringList({u"Орлов"_s}));
}

// A table that cannot be read refuses the look that needs it, and is read at a later look.
TEST_F(FilledBeforeOpening, UnreadableRowsAreRefusedAndReadLater)
{
    fill({u"INSERT INTO T_OBSL (NUM_PERS, SURNAME) VALUES (7, 'Орлов')"_s});
    const auto dm = ws.openDm();
    dm->store().exec(u"ALTER TABLE T_OBSL RENAME TO T_OBSL_AWAY"_s);
    EXPECT_THROW(dm->tbl_OBSL->recordCount(), StoreError);
    dm->store().exec(u"ALTER TABLE T_OBSL_AWAY RENAME TO T_OBSL"_s);
    EXPECT_EQ(columnTexts(*dm->tbl_OBSL, u"SURNAME"_s), QStringList({u"Орлов"_s}));
}

} // namespace
