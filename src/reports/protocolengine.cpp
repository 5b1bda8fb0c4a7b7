/*
 * Wraps a TRepRTF engine set up the same way for every protocol and collects datasets in the order
 * they are added, owning every adapter and query it creates. executeAndOpen hands the engine raw
 * pointers to them.
 */
#include "protocolengine.h"

#include "reports/rtf/datasetadapter.h"

#include "data/dm.h"
#include "data/query.h"

namespace vintrel {

using namespace Qt::StringLiterals;

ProtocolEngine::ProtocolEngine(TDM &dm) : m_dm(dm)
{
    RepRTF1.Charset = 204;
    RepRTF1.Lang = 1049;
    RepRTF1.Options = TRepRTF::eoGraphicsBinary | TRepRTF::eoDotAsColon;
}

ProtocolEngine::~ProtocolEngine() = default;

void ProtocolEngine::addTable(Table &table)
{
    m_datasets.push_back(std::make_unique<DataSetAdapter>(table, m_dm.dataSource(&table)));
}

void ProtocolEngine::addDataSet(DataSet &set, DataSource *source)
{
    m_datasets.push_back(std::make_unique<DataSetAdapter>(set, source));
}

void ProtocolEngine::addQuery(const QString &sql)
{
    auto query = std::make_unique<Query>(m_dm.store());
    // Names run qr_Sql1, qr_Sql2 and so on, counted before this query is stored.
    query->setObjectName(u"qr_Sql%1"_s.arg(m_queries.size() + 1));
    query->add(sql);
    query->open();
    m_datasets.push_back(std::make_unique<DataSetAdapter>(*query));
    // Kept here so the query, which the adapter refers to, lives as long as the engine.
    m_queries.push_back(std::move(query));
}

void ProtocolEngine::addRows(std::unique_ptr<RepDataSet> rows)
{
    m_datasets.push_back(std::move(rows));
}

void ProtocolEngine::executeAndOpen(int showCommand)
{
    // Ownership stays in m_datasets; the engine only borrows the pointers for this call, in adding
    // order.
    std::vector<RepDataSet *> datasets;
    for (const auto &dataset : m_datasets)
        datasets.push_back(dataset.get());
    RepRTF1.ExecuteAndOpen(datasets, showCommand);
}

} // namespace vintrel
