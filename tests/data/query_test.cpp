// The scratch query: SQL opened and walked like a table, or executed as a change.

#include "datatestutil.h"

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

class QueryTest : public DmTest {
protected:
    void SetUp() override
    {
        Store &s = dm->store();
        s.exec(u"INSERT INTO T_ORG (NUM, ORG_SHORT) VALUES (1, 'Динамо'), (2, 'ЦСКА')"_s);
        s.exec(u"INSERT INTO T_PART (NUM_ASPECT, SURNAME, NAME, NUM_ORG, PLACE) VALUES "
               u"(1, 'Белов', 'Иван', 1, 2), (1, 'Антонов', 'Пётр', 2, 1), "
               u"(2, 'Волков', 'Олег', 1, NULL), (2, 'Белов', 'Иван', 2, 3)"_s);
        // The rows went in through the store directly, so the participant table object is
        // refreshed to hold them as well.
        dm->tbl_PART->refresh();
    }
    Query &q() { return *dm->qr_Temp; }
    void openSql(const QStringList &lines)
    {
        // clear empties the text and closes the query, as the third test checks, so the query
        // holds only the given lines, each added in turn.
        q().clear();
        for (const QString &line : lines)
            q().add(line);
        q().open();
    }
};

TEST_F(QueryTest, OpenedQueryIsWalkedInItsOwnOrder)
{
    openSql({u"SELECT p.SURNAME || ' ' || p.NAME AS \"Фамилия Имя\", o.ORG_SHORT AS Орг,"_s,
             u"       p.NUM_ASPECT, p.PLACE"_s, u"FROM T_PART p, T_ORG o"_s,
             u"WHERE o.NUM = p.NUM_ORG AND p.PLACE IS NOT NULL"_s, u"ORDER BY p.PLACE desc"_s});
    // Five lines joined give four line breaks, so the text keeps one line per add.
    EXPECT_EQ(q().text().count(u'\n'), 4);
    // Aliases come back as written, with Cyrillic letters and the quoted blank, and the unaliased
    // columns come back under their own names.
    EXPECT_EQ(q().fieldNames(),
              QStringList({u"Фамилия Имя"_s, u"Орг"_s, u"NUM_ASPECT"_s, u"PLACE"_s}));
    QStringList rows;
    for (q().first(); !q().eof(); q().next())
        rows << q().value(u"Фамилия Имя"_s).toString() + u'/' + q().value(u"орг"_s).toString();
    // PLACE IS NOT NULL drops Волков, and PLACE desc gives 3, 2, 1: Белов of org 2, Белов of org
    // 1, then Антонов of org 2.
    EXPECT_EQ(rows,
              QStringList({u"Белов Иван/ЦСКА"_s, u"Белов Иван/Динамо"_s, u"Антонов Пётр/ЦСКА"_s}));

    // DISTINCT folds the two Белов Иван rows into one, leaving three surnames.
    openSql({u"SELECT DISTINCT SURNAME, NAME FROM T_PART ORDER BY SURNAME"_s});
    EXPECT_EQ(columnTexts(q(), u"SURNAME"_s), QStringList({u"Антонов"_s, u"Белов"_s, u"Волков"_s}));
    ASSERT_TRUE(q().locate(u"SURNAME;NAME"_s, {u"Волков"_s, u"Олег"_s}));
    // recNo counts from 1: Волков is the third row of Антонов, Белов, Волков.
    EXPECT_EQ(q().recNo(), 3);
    EXPECT_FALSE(q().locate(u"SURNAME"_s, u"Яшин"_s));
    // A locate that finds nothing leaves the cursor on the row it was on.
    EXPECT_EQ(q().recNo(), 3);
    EXPECT_THROW(q().value(u"NO_SUCH"_s), StoreError);
}

TEST_F(QueryTest, QueryRowsAreFilteredByTheSameExpressions)
{
    openSql({u"SELECT SURNAME, NUM_ASPECT, NUM_ORG FROM T_PART ORDER BY SURNAME"_s});
    // Only Антонов is in aspect 1 with org 2; the other aspect 1 row, Белов, is in org 1.
    q().setFilterText(u"NUM_ASPECT=1 AND NUM_ORG=2"_s);
    q().setFiltered(true);
    EXPECT_EQ(columnTexts(q(), u"SURNAME"_s), QStringList({u"Антонов"_s}));

    // A refused filter text, whether it uses OR or an unknown column, leaves the previous text and
    // its rows in force.
    EXPECT_THROW(q().setFilterText(u"NUM_ASPECT=1 OR 1=1"_s), StoreError);
    EXPECT_THROW(q().setFilterText(u"NO_SUCH=1"_s), StoreError);
    EXPECT_EQ(q().filterText(), u"NUM_ASPECT=1 AND NUM_ORG=2"_s);
    EXPECT_EQ(columnTexts(q(), u"SURNAME"_s), QStringList({u"Антонов"_s}));

    q().open(); // reopening keeps the filter
    EXPECT_EQ(columnTexts(q(), u"SURNAME"_s), QStringList({u"Антонов"_s}));
    q().setFiltered(false);
    // With the filter off, all four participants come back.
    EXPECT_EQ(q().recordCount(), 4);

    // A new text without the filtered column is refused and leaves no stale rows behind.
    q().setFiltered(true);
    q().clear();
    q().add(u"SELECT SURNAME FROM T_PART"_s);
    // The filter still names NUM_ASPECT, which the new text no longer selects, so open fails,
    // leaving the query closed with no rows.
    EXPECT_THROW(q().open(), StoreError);
    EXPECT_FALSE(q().isOpen());
    EXPECT_EQ(q().recordCount(), 0);
}

TEST_F(QueryTest, ExecutedQueryChangesRowsAndFailuresAreReported)
{
    openSql({u"SELECT * FROM T_PART"_s});
    q().clear();
    EXPECT_FALSE(q().isOpen());
    EXPECT_EQ(q().recordCount(), 0);
    EXPECT_TRUE(q().text().isEmpty());

    q().add(u"UPDATE T_PART SET PLACE = PLACE * 10"_s);
    q().add(u"WHERE NUM_ASPECT = 1"_s);
    // exec returns the number of rows changed: the two rows of aspect 1.
    EXPECT_EQ(q().exec(), 2);
    dm->tbl_PART->refresh();
    dm->tbl_PART->setIndexName(u"ind_place"_s);
    // Places 2 and 1 become 20 and 10, and aspect 2 keeps NULL and 3; ind_place puts the NULL
    // first, shown as empty.
    EXPECT_EQ(columnTexts(*dm->tbl_PART, u"PLACE"_s),
              QStringList({u""_s, u"3"_s, u"10"_s, u"20"_s}));

    q().clear();
    q().add(u"DELETE FROM T_PART WHERE PLACE IS NULL"_s);
    // Only Волков has no place, so one row goes.
    EXPECT_EQ(q().exec(), 1);
    EXPECT_EQ(count(u"T_PART"_s), 3);

    q().clear();
    q().add(u"SELECT NOPE FROM T_PART"_s);
    EXPECT_THROW(q().open(), StoreError);
    EXPECT_FALSE(q().isOpen());
    EXPECT_EQ(q().recordCount(), 0);
    q().clear();
    q().add(u"UPDATE T_PART SET PLACE = 1 WHERE"_s);
    EXPECT_THROW(q().exec(), StoreError);
    // 3 + 10 + 20 = 33, so the failed UPDATE changed no row.
    EXPECT_EQ(fileValue(ws.databaseFile(), u"SELECT SUM(PLACE) FROM T_PART"_s).toInt(), 33);
}

} // namespace

namespace {

// A scan handler that sets its filter on every row: the same filter again must leave the
// cursor where it is, or a walk over the query would start over for ever.
TEST_F(QueryTest, TheSameFilterAgainKeepsTheCursor)
{
    openSql({u"SELECT SURNAME, NUM_ASPECT FROM T_PART ORDER BY SURNAME, NUM_ASPECT"_s});
    q().setFilterText(u"NUM_ASPECT=1"_s);
    q().setFiltered(true);
    // Aspect 1 has two rows: Антонов and Белов.
    ASSERT_EQ(q().recordCount(), 2);
    QStringList walked;
    // The cap of ten ends the walk if the cursor keeps going back to the first row, so a failure
    // shows as a wrong list instead of a test that never ends.
    for (q().first(); !q().eof() && walked.size() < 10; q().next()) {
        walked << q().value(u"SURNAME"_s).toString();
        q().setFilterText(u"NUM_ASPECT=1"_s);
        q().setFiltered(true);
    }
    EXPECT_EQ(walked, QStringList({u"Антонов"_s, u"Белов"_s}));

    // Another filter starts at its first row.
    q().setFilterText(u"NUM_ASPECT=2"_s);
    // A different filter text moves the cursor to the first row of its own rows.
    EXPECT_EQ(q().recNo(), 1);
    // Aspect 2 holds Волков and the Белов of org 2, in surname order.
    EXPECT_EQ(columnTexts(q(), u"SURNAME"_s), QStringList({u"Белов"_s, u"Волков"_s}));
    q().setFiltered(false);
    EXPECT_EQ(q().recordCount(), 4);
}

} // namespace
