// What a post writes and reads back: the fields given a value and nothing else; the lookups,
// calculated fields and the new row's number as the file computes them; typing kept over an
// undo lands whole on the next post.

#include "datatestutil.h"

#include "data/store.h"

#include <sqlite3.h>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

class PostWrite : public DmTest {
protected:
    void SetUp() override
    {
        dm->store().exec(u"INSERT INTO T_ASPECT (NUM, NAME, VARIANT) VALUES (0, 'Шпага', 2),"
                         " (1, 'Рапира', 2)"_s);
        dm->tbl_ASPECT->refresh();
        addRow(part(), {{u"NUM_ASPECT"_s, 0},
                        {u"SURNAME"_s, u"Петров"_s},
                        {u"NAME"_s, u"Иван"_s},
                        {u"PLACE"_s, 4}});
    }
    Table &part() { return *dm->tbl_PART; }
    QVariant stored(const QString &column)
    {
        return fileValue(ws.databaseFile(), u"SELECT %1 FROM T_PART"_s.arg(column));
    }
};

// Another writer (a command's own statement) changed a column the table has not re-read: an
// edit of another field leaves that column as the file holds it.
TEST_F(PostWrite, EditWritesOnlyTheFieldsGivenAValue)
{
    dm->store().exec(u"UPDATE T_PART SET PLACE = 1, START = 9"_s);
    part().edit();
    part().setValue(u"CLASSIFICATION"_s, 3);
    part().post();
    EXPECT_EQ(stored(u"CLASSIFICATION"_s), 3);
    EXPECT_EQ(stored(u"PLACE"_s), 1);
    EXPECT_EQ(stored(u"START"_s), 9);

    // A value given is written even when the table already shows it.
    part().edit();
    part().setValue(u"PLACE"_s, 4);
    part().post();
    EXPECT_EQ(stored(u"PLACE"_s), 4);
    EXPECT_EQ(part().intValue(u"PLACE"_s), 4);
}

struct ReadBackCase {
    const char *field; // the stored field the edit changes
    QVariant value;
    const char *computed; // a lookup or calculated field
    QVariant expected;    // what it shows after the post
};

class ComputedAfterPost : public PostWrite,
                          public ::testing::WithParamInterface<ReadBackCase> {};

// The lookup and calculated fields follow their inputs, and show what a fresh read shows.
TEST_P(ComputedAfterPost, FollowTheirInputs)
{
    const ReadBackCase &c = GetParam();
    part().edit();
    part().setValue(QString::fromLatin1(c.field), c.value);
    part().post();
    const QString computed = QString::fromLatin1(c.computed);
    EXPECT_EQ(part().value(computed), c.expected) << c.field;
    TDM fresh(ws.databaseFile());
    EXPECT_EQ(fresh.tbl_PART->value(computed), c.expected) << c.field;
}

INSTANTIATE_TEST_SUITE_P(
    Part, ComputedAfterPost,
    ::testing::Values(ReadBackCase{"NUM_ASPECT", 1, "aspect", u"Рапира"_s},
                      ReadBackCase{"NUM_ASPECT", 7, "aspect", QVariant()},
                      ReadBackCase{"NUM_ASPECT", 1, "famname", u"Петров Иван"_s},
                      ReadBackCase{"SURNAME", u"Сидоров"_s, "famname", u"Сидоров Иван"_s},
                      ReadBackCase{"NAME", u"Пётр"_s, "famname", u"Петров Пётр"_s},
                      ReadBackCase{"SURNAME", u"Сидоров"_s, "aspect", u"Шпага"_s}));

TEST_F(PostWrite, NewRowShowsItsNumberAndComputedFields)
{
    addRow(part(), {{u"NUM_ASPECT"_s, 1}, {u"SURNAME"_s, u"Ан"_s}, {u"NAME"_s, u"Ли"_s}});
    EXPECT_EQ(part().intValue(u"NUM"_s), 2);
    EXPECT_EQ(part().text(u"aspect"_s), u"Рапира"_s);
    EXPECT_EQ(part().text(u"famname"_s), u"Ан Ли"_s);
    EXPECT_EQ(part().postedValue(u"NUM"_s), 2);
    EXPECT_EQ(columnTexts(part(), u"SURNAME"_s), QStringList({u"Ан"_s, u"Петров"_s}));

    // A row given no value at all is still a row.
    Table &obsl = *dm->tbl_OBSL;
    obsl.append();
    obsl.post();
    EXPECT_EQ(count(u"T_OBSL"_s), 1);
}

// A post undone by its follow-up rule keeps every typed field, and the next post writes them
// all, also those equal to what the row showed.
TEST_F(PostWrite, TypingKeptOverAnUndoIsWrittenWhole)
{
    dm->store().exec(u"UPDATE T_PART SET START = 2"_s); // behind the table, which shows none
    part().afterPost = [](Table &) { throw StoreError(u"правило не выполнено"_s); };
    part().edit();
    part().setValue(u"SURNAME"_s, u"Сидоров"_s);
    part().setValue(u"START"_s, QVariant());
    EXPECT_THROW(part().post(), StoreError);
    EXPECT_EQ(part().state(), Table::State::Edit);
    EXPECT_EQ(stored(u"SURNAME"_s), u"Петров"_s);

    part().afterPost = nullptr;
    part().post();
    EXPECT_EQ(stored(u"SURNAME"_s), u"Сидоров"_s);
    EXPECT_TRUE(stored(u"START"_s).isNull());
    EXPECT_EQ(part().text(u"famname"_s), u"Сидоров Иван"_s);
}

// A row another writer deleted is not written back by a post: the post is refused.
TEST_F(PostWrite, EditOfADeletedRowIsRefused)
{
    dm->store().exec(u"DELETE FROM T_PART"_s);
    part().edit();
    part().setValue(u"PLACE"_s, 1);
    EXPECT_THROW(part().post(), StoreError);
    EXPECT_EQ(count(u"T_PART"_s), 0);
}

// A statement run again from inside its own rows gets a statement of its own.
TEST_F(PostWrite, KeptStatementRunsNestedInItself)
{
    addRow(part(), {{u"SURNAME"_s, u"Ан"_s}});
    const QString sql = u"SELECT SURNAME FROM T_PART ORDER BY NUM"_s;
    QStringList pairs;
    dm->store().readEach(sql, {}, [&](sqlite3_stmt *outer) {
        const QString first = QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(outer, 0)));
        dm->store().readEach(sql, {}, [&](sqlite3_stmt *inner) {
            pairs << first + u'-' +
                         QString::fromUtf8(
                             reinterpret_cast<const char *>(sqlite3_column_text(inner, 0)));
        });
    });
    EXPECT_EQ(pairs, QStringList({u"Петров-Петров"_s, u"Петров-Ан"_s, u"Ан-Петров"_s,
                                  u"Ан-Ан"_s}));
}

} // namespace
