/*
 * Builds the fixed table layout of the program once and turns it into SQL that creates those
 * tables and their indexes. A set of small builders fills FieldDef values with their defaults.
 * buildSchema lists every table with its fields, named indexes and key columns. schemaTables keeps
 * the result in a function-local static, so every TableDef and FieldDef pointer handed out by the
 * lookups below stays valid for the rest of the run. schemaCreateStatements walks the same list to
 * produce CREATE TABLE and CREATE INDEX texts: one table per entry, its named indexes, indexes on
 * columns that lookups search, and a numbered set of search indexes.
 */
#include "schema.h"

#include <QSet>

namespace vintrel {

using namespace Qt::StringLiterals;

namespace {

// Every other builder ends here. Caption empty, size 0 and not required are the defaults, and kind
// is left as FieldDef sets it. Only lookup and calculated change kind afterwards.
FieldDef stored(const QString &name, FieldType type, const QString &caption = {}, int size = 0,
                bool required = false)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.caption = caption;
    f.size = size;
    f.required = required;
    return f;
}

// The size is the text length the field allows, for example 80 for the competition names or 3 for
// NATION.
FieldDef text(const QString &name, int size, const QString &caption = {}, bool required = false)
{
    return stored(name, FieldType::String, caption, size, required);
}

FieldDef integer(const QString &name, const QString &caption = {}, bool required = false)
{
    return stored(name, FieldType::Integer, caption, 0, required);
}

// A small integer never takes a size or the required flag here. Required small integers would have
// to go through stored directly.
FieldDef smallint(const QString &name, const QString &caption = {})
{
    return stored(name, FieldType::SmallInt, caption);
}

// The column is always named NUM. Because sqlType makes it the AUTOINCREMENT primary key, each
// table below calls this at most once.
FieldDef autoinc(const QString &caption = {})
{
    return stored(u"NUM"_s, FieldType::AutoInc, caption);
}

// A lookup is a text field whose value comes from another table. The row's keyField is matched
// against sourceKey in sourceTable, and resultField is read from there. For example, j_org in
// T_COMP takes JUDGE_NUM to T_PERSON.NUM and reads nameorg, which is itself a lookup from T_PERSON
// into T_ORG, so lookups can chain. schemaCreateStatements indexes sourceTable.sourceKey.
FieldDef lookup(const QString &name, int size, const QString &caption, const QString &keyField,
                const QString &sourceTable, const QString &sourceKey, const QString &resultField)
{
    FieldDef f = text(name, size, caption);
    f.kind = FieldKind::Lookup;
    f.keyField = keyField;
    f.sourceTable = sourceTable;
    f.sourceKey = sourceKey;
    f.resultField = resultField;
    return f;
}

// The expression text is kept exactly as given, $ prefixes included, as in kSurnameBlankName or
// the nupu difference.
FieldDef calculated(const QString &name, FieldType type, int size, const QString &caption,
                    const QString &expression)
{
    FieldDef f = stored(name, type, caption, size);
    f.kind = FieldKind::Calculated;
    f.expression = expression;
    return f;
}

// "Surname Name" as the registers show it; an empty part counts as empty text.
const QString kSurnameBlankName = u"IFNULL($.SURNAME,'') || ' ' || IFNULL($.NAME,'')"_s;

// The order of the push_back calls is the order of schemaTables, and therefore also the order of
// the CREATE statements. The sixth entry of each table names one of that table's own indexes or is
// empty, and the seventh lists key columns.
std::vector<TableDef> buildSchema()
{
    std::vector<TableDef> t;

    // T_COMP has four lookups into T_PERSON, two through JUDGE_NUM and two through SECR_NUM, and
    // it has no indexes or key columns.
    t.push_back(
        {u"T_COMP"_s,
         u"T_COMP.db"_s,
         u"tbl_COMP"_s,
         {text(u"NAME1"_s, 80), text(u"NAME2"_s, 80), text(u"NAME3"_s, 80), text(u"NAME"_s, 80),
          text(u"PLACE"_s, 30), stored(u"DATA1"_s, FieldType::Date),
          stored(u"DATA2"_s, FieldType::Date), integer(u"JUDGE_NUM"_s), integer(u"SECR_NUM"_s),
          integer(u"JUD1_NUM"_s), integer(u"JUD2_NUM"_s),
          lookup(u"j_org"_s, 12, {}, u"JUDGE_NUM"_s, u"T_PERSON"_s, u"NUM"_s, u"nameorg"_s),
          lookup(u"j_famname"_s, 55, {}, u"JUDGE_NUM"_s, u"T_PERSON"_s, u"NUM"_s, u"famname"_s),
          lookup(u"s_famname"_s, 55, {}, u"SECR_NUM"_s, u"T_PERSON"_s, u"NUM"_s, u"famname"_s),
          lookup(u"s_org"_s, 12, {}, u"SECR_NUM"_s, u"T_PERSON"_s, u"NUM"_s, u"nameorg"_s)},
         {},
         {},
         {}});

    // Trainer references NUM_TRAIN1 and NUM_TRAIN2 sit beside copies of the trainer's surname,
    // name and patronymic. famname is computed from this row's own SURNAME and NAME.
    t.push_back({u"T_PERSON"_s,
                 u"T_PERSON.db"_s,
                 u"tbl_PERSON"_s,
                 {autoinc(u"№"_s),
                  text(u"SURNAME"_s, 25, u"Фамилия"_s, true),
                  text(u"NAME"_s, 30, u"Имя"_s),
                  text(u"PATRONYMIC"_s, 30, u"Отчество"_s),
                  lookup(u"nameorg"_s, 20, u"Организация"_s, u"NUM_ORG"_s, u"T_ORG"_s, u"NUM"_s,
                         u"ORG_SHORT"_s),
                  integer(u"NUM_ORG"_s),
                  text(u"STATE"_s, 40, u"Разряд"_s),
                  stored(u"BIRTHDAY"_s, FieldType::Date),
                  text(u"PLACE_BIRTH"_s, 30),
                  stored(u"PASSPORT"_s, FieldType::Boolean),
                  text(u"P_SER"_s, 9),
                  text(u"P_NUM"_s, 6),
                  text(u"P_KEM"_s, 80),
                  stored(u"P_DATA"_s, FieldType::Date),
                  text(u"DOMICILE"_s, 80),
                  text(u"VISA"_s, 80),
                  text(u"INN"_s, 12),
                  text(u"INSURANCE"_s, 14),
                  text(u"TEL_HOME"_s, 15),
                  text(u"TEL_WORK"_s, 15),
                  stored(u"TRAINER"_s, FieldType::Boolean, u"Тренер"_s),
                  integer(u"NUM_TRAIN1"_s, u"Тренер1"_s),
                  text(u"SURNAME1"_s, 25, u"Фамилия_1"_s),
                  text(u"NAME1"_s, 30, u"Имя_1"_s),
                  text(u"PATRONYMIC1"_s, 30, u"Отчество_1"_s),
                  integer(u"NUM_TRAIN2"_s, u"Тренер2"_s),
                  text(u"SURNAME2"_s, 25, u"Фамилия_2"_s),
                  text(u"NAME2"_s, 30, u"Имя_2"_s),
                  text(u"PATRONYMIC2"_s, 30, u"Отчество_2"_s),
                  // The three-letter code of a federation's lists (FRA, RUS); schema 3.
                  text(u"NATION"_s, 3, u"Страна"_s),
                  calculated(u"famname"_s, FieldType::String, 55, {}, kSurnameBlankName)},
                 {{u"ind_surname"_s, {u"SURNAME"_s, u"NAME"_s, u"PATRONYMIC"_s}}},
                 u"ind_surname"_s,
                 {}});

    // ORG_SHORT is what the nameorg lookups of T_PERSON and T_JUDGE read through T_ORG.NUM.
    t.push_back({u"T_ORG"_s,
                 u"T_ORG.db"_s,
                 u"tbl_ORG"_s,
                 {autoinc(u"№"_s), text(u"ORG_SHORT"_s, 12, u"Название"_s, true),
                  text(u"CITY"_s, 30, u"Город"_s),
                  text(u"ORG_FULL"_s, 80, u"Название организации (полное)"_s)},
                 {{u"ind_org"_s, {u"ORG_SHORT"_s}}},
                 u"ind_org"_s,
                 {}});

    // NUM here is a plain required integer, not autoinc, so its number is set by whoever writes
    // the row. It is also the key column.
    t.push_back({u"T_ASPECT"_s,
                 u"T_ASPECT.db"_s,
                 u"tbl_ASPECT"_s,
                 {integer(u"NUM"_s, u"№"_s, true), text(u"NAME"_s, 80, u"Название вида"_s),
                  smallint(u"VARIANT"_s, u"Вариант"_s)},
                 {},
                 {},
                 {u"NUM"_s}});

    // Five named indexes, with ind_surname named in the sixth entry. This famname shares the
    // expression of T_PERSON but has size 20 instead of 55.
    t.push_back(
        {u"T_PART"_s,
         u"T_PART.db"_s,
         u"tbl_PART"_s,
         {autoinc(),
          integer(u"NUM_ASPECT"_s, u"№ ASPECT"_s),
          text(u"SURNAME"_s, 25, u"Фамилия"_s),
          text(u"NAME"_s, 30, u"Имя"_s),
          text(u"ORG"_s, 12, u"Организация"_s),
          integer(u"NUM_PERS"_s, u"№ чел."_s),
          integer(u"NUM_ORG"_s),
          lookup(u"aspect"_s, 20, u"Вид (категория)"_s, u"NUM_ASPECT"_s, u"T_ASPECT"_s, u"NUM"_s,
                 u"NAME"_s),
          smallint(u"FIGHT"_s, u"Боев"_s),
          smallint(u"VICTORY"_s, u"Побед"_s),
          smallint(u"PRICK"_s, u"НУ"_s),
          smallint(u"PRICK_PASS"_s, u"ПУ"_s),
          smallint(u"CLASSIFICATION"_s, u"Кл-ция"_s),
          smallint(u"PLACE"_s, u"Место"_s),
          smallint(u"START"_s, u"№ старт"_s),
          calculated(u"famname"_s, FieldType::String, 20, u"Фамилия Имя"_s, kSurnameBlankName),
          integer(u"NUM_PERS1"_s, u"Тренер1"_s),
          text(u"SURNAME1"_s, 25, u"Фамилия_1"_s),
          text(u"NAME1"_s, 30, u"Имя_1"_s),
          text(u"PATRONYMIC1"_s, 30, u"Отчество_1"_s),
          integer(u"NUM_PERS2"_s, u"Тренер2"_s),
          text(u"SURNAME2"_s, 25, u"Фамилия_2"_s),
          text(u"NAME2"_s, 30, u"Имя_2"_s),
          text(u"PATRONYMIC2"_s, 30, u"Отчество_2"_s)},
         {{u"ind_surname"_s, {u"SURNAME"_s, u"NAME"_s}},
          {u"ind_org"_s, {u"ORG"_s, u"SURNAME"_s, u"NAME"_s}},
          {u"ind_classification"_s, {u"CLASSIFICATION"_s}},
          {u"ind_place"_s, {u"PLACE"_s}},
          {u"ind_start"_s, {u"START"_s}}},
         u"ind_surname"_s,
         {}});

    // SURNAME, NAME and PATRONYMIC always come first, followed by the given fields in their order.
    // T_TRAIN and T_JUDGE share this shape.
    const auto copiedNames = [](std::vector<FieldDef> rest) {
        std::vector<FieldDef> f{text(u"SURNAME"_s, 25, u"Фамилия"_s), text(u"NAME"_s, 30, u"Имя"_s),
                                text(u"PATRONYMIC"_s, 30, u"Отчество"_s)};
        f.insert(f.end(), rest.begin(), rest.end());
        return f;
    };

    t.push_back({u"T_TRAIN"_s,
                 u"T_TRAIN.db"_s,
                 u"tbl_TRAIN"_s,
                 copiedNames({text(u"ORG"_s, 12, u"Организация"_s), autoinc(u"№"_s),
                              integer(u"NUM_PERS"_s, u"№ чел."_s), integer(u"NUM_ORG"_s),
                              lookup(u"famname"_s, 55, {}, u"NUM_PERS"_s, u"T_PERSON"_s, u"NUM"_s,
                                     u"famname"_s)}),
                 {{u"SURNAME"_s, {u"SURNAME"_s}}},
                 u"SURNAME"_s,
                 {}});

    // nameorgj is read back by the orgj lookup of TOUR_PR, and famnamej by its famnamej lookup.
    // Both go through T_JUDGE.NUM.
    t.push_back(
        {u"T_JUDGE"_s,
         u"T_JUDGE.db"_s,
         u"tbl_JUDGE"_s,
         copiedNames(
             {text(u"ORG"_s, 12, u"Организация"_s), autoinc(u"№"_s),
              integer(u"NUM_PERS"_s, u"№ чел."_s), integer(u"NUM_ORG"_s),
              lookup(u"famnamej"_s, 55, {}, u"NUM_PERS"_s, u"T_PERSON"_s, u"NUM"_s, u"famname"_s),
              lookup(u"nameorgj"_s, 12, {}, u"NUM_ORG"_s, u"T_ORG"_s, u"NUM"_s, u"ORG_SHORT"_s)}),
         {{u"SURNAME"_s, {u"SURNAME"_s}}},
         u"SURNAME"_s,
         {}});

    {
        // Both lookups key on PART against T_PERSON.NUM, so PART holds a person number, not a
        // T_PART row.
        std::vector<FieldDef> f{autoinc(),
                                lookup(u"famname"_s, 55, u"Фамилия Имя"_s, u"PART"_s, u"T_PERSON"_s,
                                       u"NUM"_s, u"famname"_s),
                                lookup(u"nameorg"_s, 12, u"Организация"_s, u"PART"_s, u"T_PERSON"_s,
                                       u"NUM"_s, u"nameorg"_s),
                                integer(u"NUM_ASPECT"_s, u"№ вид"_s),
                                integer(u"NUM_TOUR"_s, u"№ тур"_s),
                                integer(u"NUM_GROUP"_s, u"№ группы"_s),
                                smallint(u"NUM_START"_s, u"№"_s),
                                integer(u"PART"_s, u"№ участ."_s)};
        // Adds nine two-character text columns, F1 through F9, in that order after PART.
        for (int i = 1; i <= 9; ++i)
            f.push_back(text(u"F"_s + QString::number(i), 2));
        f.push_back(smallint(u"PRICK"_s, u"НУ"_s));
        f.push_back(smallint(u"PRICK_PASS"_s, u"ПУ"_s));
        f.push_back(smallint(u"VICTORY"_s, u"Поб."_s));
        f.push_back(stored(u"VIC_FIGHT_A"_s, FieldType::Float, u"Коэф.А"_s));
        // IFNULL makes a missing count act as 0. For example, PRICK 5 with PRICK_PASS null gives 5
        // - 0 = 5.
        f.push_back(calculated(u"nupu"_s, FieldType::SmallInt, 0, u"НУ-ПУ"_s,
                               u"IFNULL($.PRICK,0) - IFNULL($.PRICK_PASS,0)"_s));
        f.push_back(smallint(u"FIGHT"_s, u"Боев"_s));
        t.push_back({u"REZ_TOUR"_s, u"REZ_TOUR.db"_s, u"tbl_REZ_TOUR"_s, f, {}, {}, {u"NUM"_s}});
    }

    // NUM_ASPECT and NUM_TOUR are required here, unlike REZ_TOUR. ind_pair orders by NUM_PAIR,
    // then by NUM within a pair.
    t.push_back({u"REZ_OLIMP"_s,
                 u"REZ_OLIMP.db"_s,
                 u"tbl_REZ_OLIMP"_s,
                 {autoinc(u"#"_s), integer(u"NUM_ASPECT"_s, u"№ вида"_s, true),
                  integer(u"NUM_TOUR"_s, u"№ тура"_s, true), integer(u"NUM_CIRCLE"_s, u"№ круга"_s),
                  smallint(u"NUM_PAIR"_s, u"№ пары"_s), smallint(u"NUM_START"_s, u"№ старт"_s),
                  smallint(u"PLACE"_s, u"Место"_s), integer(u"PART"_s, u"№ участника"_s),
                  smallint(u"PRICK"_s, u"НУ"_s), smallint(u"PRICK_PASS"_s, u"ПУ"_s),
                  stored(u"VICTORY"_s, FieldType::Boolean, u"Победил"_s),
                  stored(u"PRIORITY"_s, FieldType::Boolean, u"Победа по приоритету"_s),
                  stored(u"ADDED"_s, FieldType::Boolean, u"Добавлен к итоговым"_s),
                  lookup(u"famname"_s, 55, u"Фамилия Имя"_s, u"PART"_s, u"T_PERSON"_s, u"NUM"_s,
                         u"famname"_s),
                  lookup(u"nameorg"_s, 12, u"Организация"_s, u"PART"_s, u"T_PERSON"_s, u"NUM"_s,
                         u"nameorg"_s)},
                 {{u"ind_start"_s, {u"NUM_START"_s}}, {u"ind_pair"_s, {u"NUM_PAIR"_s, u"NUM"_s}}},
                 {},
                 {u"NUM"_s}});

    // NUM is a plain integer that VARIANT and TOUR_PR look names up by, so it gets an index named
    // NAME_TOUR_by_NUM below.
    t.push_back({u"NAME_TOUR"_s,
                 u"NAME_TOUR.DB"_s,
                 u"tbl_NAME_TOUR"_s,
                 {integer(u"NUM"_s), text(u"NAME"_s, 35)},
                 {},
                 {},
                 {u"NUM"_s}});

    // Keyed by the three columns NUM_ASPECT, NUM_TOUR and NUM_GROUP. The judge lookups go through
    // T_JUDGE, not T_PERSON.
    t.push_back({u"TOUR_PR"_s,
                 u"TOUR_PR.db"_s,
                 u"tbl_TOUR_PR"_s,
                 {integer(u"NUM_ASPECT"_s, u"№ вида"_s), integer(u"NUM_TOUR"_s, u"Тур"_s),
                  smallint(u"NUM_GROUP"_s, u"Группа"_s), smallint(u"KOL"_s, u"Кол-во"_s),
                  integer(u"JUDGE"_s, u"Ст.судья"_s), integer(u"JUD1"_s, u"1Судья"_s),
                  integer(u"JUD2"_s, u"2Судья"_s), integer(u"JUD3"_s, u"3Судья"_s),
                  integer(u"JUD4"_s, u"4Судья"_s), integer(u"JUD5"_s, u"5Судья"_s),
                  lookup(u"name"_s, 35, {}, u"NUM_TOUR"_s, u"NAME_TOUR"_s, u"NUM"_s, u"NAME"_s),
                  lookup(u"famnamej"_s, 55, {}, u"JUDGE"_s, u"T_JUDGE"_s, u"NUM"_s, u"famnamej"_s),
                  lookup(u"orgj"_s, 12, {}, u"JUDGE"_s, u"T_JUDGE"_s, u"NUM"_s, u"nameorgj"_s)},
                 {},
                 {},
                 {u"NUM_ASPECT"_s, u"NUM_TOUR"_s, u"NUM_GROUP"_s}});

    t.push_back({u"TOUR_OLIMP"_s,
                 u"TOUR_OLIMP.db"_s,
                 u"tbl_TOUR_OLIMP"_s,
                 {autoinc(u"#"_s), integer(u"NUM_ASPECT"_s, u"№ вида"_s),
                  integer(u"NUM_TOUR"_s, u"№ тура"_s), integer(u"NUM_CIRCLE"_s, u"Круг"_s)},
                 {},
                 {},
                 {u"NUM"_s}});

    t.push_back({u"T_VT"_s,
                 u"T_VT.db"_s,
                 u"tbl_VT"_s,
                 {integer(u"NUM_ASPECT"_s, u"№ вида"_s), integer(u"NUM_TOUR"_s, u"№ тура"_s),
                  text(u"NAME_TOUR"_s, 35, u"Название тура"_s),
                  stored(u"TOUR_DATE"_s, FieldType::Date, u"Дата проведения тура"_s),
                  smallint(u"KOL"_s, u"Кол-во участников"_s),
                  stored(u"STATE"_s, FieldType::Boolean, u"Статус"_s)},
                 {},
                 {},
                 {u"NUM_ASPECT"_s, u"NUM_TOUR"_s}});

    // Both key columns are required. name reads the tour's title from NAME_TOUR through NUM_TOUR.
    t.push_back(
        {u"VARIANT"_s,
         u"VARIANT.db"_s,
         u"tbl_VARIANT"_s,
         {integer(u"NUM"_s, {}, true), integer(u"NUM_TOUR"_s, {}, true),
          lookup(u"name"_s, 35, u"Туры"_s, u"NUM_TOUR"_s, u"NAME_TOUR"_s, u"NUM"_s, u"NAME"_s)},
         {},
         {},
         {u"NUM"_s, u"NUM_TOUR"_s}});

    t.push_back({u"T_OBSL"_s,
                 u"T_OBSL.db"_s,
                 u"tbl_OBSL"_s,
                 {autoinc(u"№"_s), integer(u"NUM_PERS"_s, u"№ п."_s),
                  text(u"SURNAME"_s, 25, u"Фамилия"_s), text(u"NAME"_s, 30, u"Имя"_s),
                  text(u"PATRONYMIC"_s, 30, u"Отчество"_s), text(u"JOB"_s, 30, u"Должность"_s)},
                 {},
                 {},
                 {u"NUM"_s}});

    // The object name tbl_NUM differs in case from the table name num. This matters little because
    // schemaTable compares without case.
    t.push_back(
        {u"num"_s, u"num.DB"_s, u"tbl_NUM"_s, {autoinc(), smallint(u"N"_s)}, {}, {}, {u"NUM"_s}});
    return t;
}

// Booleans are stored as INTEGER and dates as TEXT. Integer and SmallInt both become INTEGER, so
// the width difference exists only in FieldType.
QString sqlType(FieldType type)
{
    switch (type) {
    case FieldType::AutoInc:
        return u"INTEGER PRIMARY KEY AUTOINCREMENT"_s;
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::Boolean:
        return u"INTEGER"_s;
    case FieldType::Float:
        return u"REAL"_s;
    case FieldType::Date:
    case FieldType::String:
        return u"TEXT"_s;
    }
    // Reached only for a FieldType value outside the listed cases.
    return u"TEXT"_s;
}

} // namespace

// The pointer refers into fields, so it lives as long as the TableDef; for the schema tables that
// is the whole run.
const FieldDef *TableDef::field(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    return i < 0 ? nullptr : &fields[size_t(i)];
}

// This is a linear search that ignores case and returns the first match, so "surname" finds
// SURNAME. It returns -1 when no field has that name.
int TableDef::fieldIndex(const QString &fieldName) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0) return int(i);
    return -1;
}

// This is also case-insensitive, and it returns null when the table has no index with that name.
const IndexDef *TableDef::index(const QString &indexName) const
{
    for (const IndexDef &ix : indexes)
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0) return &ix;
    return nullptr;
}

// Order follows fields. Which fields count is decided by FieldDef::isStored.
std::vector<const FieldDef *> TableDef::storedFields() const
{
    std::vector<const FieldDef *> out;
    for (const FieldDef &f : fields)
        if (f.isStored()) out.push_back(&f);
    return out;
}

// C++ initialises the static once, on first call, even with concurrent callers.
const std::vector<TableDef> &schemaTables()
{
    static const std::vector<TableDef> tables = buildSchema();
    return tables;
}

// Either name form is accepted without case, so "T_PART", "tbl_PART" and "t_part" all return the
// same entry. Unknown names give null.
const TableDef *schemaTable(const QString &tableName)
{
    for (const TableDef &t : schemaTables())
        if (t.name.compare(tableName, Qt::CaseInsensitive) == 0 ||
            t.objectName.compare(tableName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList schemaCreateStatements()
{
    QStringList out;
    // Each key has the form table.column, for example "T_ASPECT.NUM". Membership here is
    // case-sensitive.
    QSet<QString> lookupKeys; // source columns that lookups search: they get an index
    for (const TableDef &t : schemaTables())
        for (const FieldDef &f : t.fields)
            if (f.kind == FieldKind::Lookup) lookupKeys.insert(f.sourceTable + u'.' + f.sourceKey);

    // Columns that filters and the trainer rules search by.
    const QStringList searchIndexes{u"T_PART (NUM_ASPECT)"_s,
                                    u"T_TRAIN (NUM_PERS)"_s,
                                    u"T_VT (NUM_ASPECT, NUM_TOUR)"_s,
                                    u"TOUR_PR (NUM_ASPECT, NUM_TOUR)"_s,
                                    u"TOUR_OLIMP (NUM_ASPECT, NUM_TOUR)"_s,
                                    u"REZ_TOUR (NUM_ASPECT, NUM_TOUR)"_s,
                                    u"REZ_OLIMP (NUM_ASPECT, NUM_TOUR)"_s};

    // Each table produces one CREATE TABLE, then its named indexes, then its lookup-key indexes.
    for (const TableDef &t : schemaTables()) {
        QStringList columns;
        for (const FieldDef *f : t.storedFields())
            columns << f->name + u' ' + sqlType(f->type);
        // For T_ORG this gives "CREATE TABLE T_ORG (NUM INTEGER PRIMARY KEY AUTOINCREMENT,
        // ORG_SHORT TEXT, CITY TEXT, ORG_FULL TEXT)".
        out << u"CREATE TABLE %1 (%2)"_s.arg(t.name, columns.join(u", "_s));
        for (const IndexDef &ix : t.indexes)
            out << u"CREATE INDEX %1_%2 ON %1 (%3)"_s.arg(t.name, ix.name, ix.fields.join(u", "_s));
        for (const FieldDef *f : t.storedFields()) {
            const QString key = t.name + u'.' + f->name;
            // An AUTOINCREMENT column is SQLite's rowid key and is already indexed. So
            // T_PERSON.NUM, T_ORG.NUM and T_JUDGE.NUM are skipped, while the plain integers
            // T_ASPECT.NUM and NAME_TOUR.NUM get T_ASPECT_by_NUM and NAME_TOUR_by_NUM.
            if (lookupKeys.contains(key) && f->type != FieldType::AutoInc)
                out << u"CREATE INDEX %1_by_%2 ON %1 (%2)"_s.arg(t.name, f->name);
        }
    }
    // The names follow list position, search1 to search7. Inserting or reordering entries renames
    // every later index. The first arg fills %1 with the number and the second fills %2 with the
    // table and columns.
    for (int i = 0; i < searchIndexes.size(); ++i)
        out << u"CREATE INDEX search%1 ON %2"_s.arg(i + 1).arg(searchIndexes[i]);
    return out;
}

} // namespace vintrel
