// The order of names: Ё with Е, case only as a tie-break, Latin after Cyrillic; the same in the
// table objects' index orders, in SQL and in the lists the windows offer.

#include "datatestutil.h"

#include "registry/people.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace vintrel;
using namespace vintrel::test;
using namespace Qt::StringLiterals;

namespace {

// Each name sorts after the one before it. The comments say what the step checks.
const QStringList kRussianOrder{
    u"Абрамов"_s,
    u"Абрамова"_s, // a longer name after its beginning
    u"ван Дейк"_s, // a small letter sorts with its capital, not after every capital
    u"Ван Дейк"_s, // the same letters: the small one first
    u"Ванин"_s,    // a blank before any letter
    u"Егоров"_s,
    u"Ёжиков"_s, // Ё sorts as Е: "ж" decides, before "л"
    u"Елкин"_s,
    u"Ёлкин"_s,  // the same letters: Е before Ё
    u"Елкина"_s, // the letters decide before the dots of Ё
    u"Жуков"_s,    u"Иванов"_s,
    u"Йорк"_s, // Й is a letter of its own, after И
    u"Яковлев"_s,
    u"Adams"_s, // Latin after every Cyrillic letter
    u"de Vries"_s, u"Zeller"_s,
};

QStringList shuffled(QStringList names)
{
    // A fixed shuffle: the same rows in the same disorder on every run.
    QRandomGenerator random(27);
    std::shuffle(names.begin(), names.end(), random);
    return names;
}

class RussianOrder : public DmTest {
protected:
    void SetUp() override
    {
        int num = 2;
        for (const QString &name : shuffled(kRussianOrder)) {
            dm->store().exec(u"INSERT INTO T_PERSON (NUM, SURNAME, NAME) VALUES (?, ?, 'Имя')"_s,
                             {num, name});
            dm->store().exec(u"INSERT INTO T_ORG (NUM, ORG_SHORT) VALUES (?, ?)"_s, {num++, name});
        }
        dm->tbl_PERSON->refresh();
        dm->tbl_ORG->refresh();
    }
};

TEST_F(RussianOrder, PeopleRegisterInItsIndexOrder)
{
    ASSERT_NE(shuffled(kRussianOrder), kRussianOrder); // the rows were stored out of order
    dm->tbl_PERSON->setIndexName(u"ind_surname"_s);
    EXPECT_EQ(columnTexts(*dm->tbl_PERSON, u"SURNAME"_s), kRussianOrder);
}

TEST_F(RussianOrder, OrganizationsInTheirIndexOrderAndInTheChoices)
{
    EXPECT_EQ(columnTexts(*dm->tbl_ORG, u"ORG_SHORT"_s), kRussianOrder);

    QStringList offered;
    for (const auto &[text, num] : organizationChoices(*dm))
        if (!text.isEmpty()) offered << text;
    EXPECT_EQ(offered, kRussianOrder);
}

TEST_F(RussianOrder, SqlOrdersByTheCollation)
{
    QSqlQuery q = dm->store().exec(
        u"SELECT SURNAME FROM T_PERSON WHERE NUM > 1 ORDER BY SURNAME COLLATE RUSSIAN"_s);
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    EXPECT_EQ(names, kRussianOrder);
}

TEST_F(RussianOrder, OnlyTheSameTextIsEqual)
{
    // Names that differ only in case or in the dots of Ё are found as typed.
    Table &people = *dm->tbl_PERSON;
    ASSERT_TRUE(people.locate(u"SURNAME"_s, u"Ван Дейк"_s));
    EXPECT_EQ(people.text(u"SURNAME"_s), u"Ван Дейк"_s);
    ASSERT_TRUE(people.locate(u"SURNAME"_s, u"Ёлкин"_s));
    EXPECT_EQ(people.text(u"SURNAME"_s), u"Ёлкин"_s);
    EXPECT_FALSE(people.locate(u"SURNAME"_s, u"елкин"_s));
    QSqlQuery q = dm->store().exec(
        u"SELECT COUNT(*) FROM T_PERSON WHERE SURNAME = 'Елкин' COLLATE RUSSIAN"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
}

} // namespace
