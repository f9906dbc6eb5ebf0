// The year builder's order of work and the writing helpers every subsystem
// uses.

#include "YearBuilder.h"

#include <QLocale>

namespace qorva::datagen::detail {

// Both factors are raised to at least 1 before use. The initialisers depend on the order in which
// the class declares its members: separado() multiplies by escala_, so escala_ must stay declared
// before licBase_ and nlicBase_. With Grande and a factor of 3 they become 300000 and 600000. The
// seed depends on the year alone, so neither the state nor the size changes where the random
// sequence starts.
YearBuilder::YearBuilder(const QString &path, int ano, Tamanho tamanho, int escalaLicitacoes, Uf uf, int escala)
    : uf_(uf), year_(ano), scale_(std::max(1, escalaLicitacoes)), escala_(std::max(1, escala)),
      licBase_(separado(tamanho == Tamanho::Grande ? 100000 : 5000)), nlicBase_(separado(tamanho == Tamanho::Grande ? 200000 : 15000)),
      size_(tamanho), conf_(scaled(sizeConf(tamanho), escala_)),
      rng_(0x51A0C0DEull ^ (static_cast<std::uint64_t>(ano) * 0x9E3779B1ull)), ins_(path), path_(path)
{
}

void YearBuilder::run()
{
    installation();
    entities();
    classification();
    suppliers();
    chart();
    bankAccounts();
    etapa("cadastros e plano de contas");
    procurement();
    expenditure();
    etapa("orçamento e despesa");
    extraBudgetary();
    revenue();
    etapa("receita e extraorçamentário");
    openingAndClosing();
    journal();
    remainingPayablesOnExtraLines();
    extraordinaryCreditDecrees();
    supplementaryRegister();
    moduleCodeTables();
    etapa("diário contábil e tabelas do módulo");
    licitaconProcurements();
    licitaconSentItemsAndUnits();
    licitaconLotesAndItems();
    licitaconPersonsAndCommissions();
    licitaconContractItems();
    etapa("licitações");
    constitutionalIndices();
    personnelAnnex();
    personnelTrajectory();
    programasSaudeRcl();
    fiscalManagementAnnexes();
    pessoalEstados();
    remainingPayables();
    ins_.confirma();
    etapa("dados dos anexos");
    commissionDocuments();
    verbasIndenizatoriasRO();
    reportNotes();
    vinculosProgramasSaude();
    procurementEventDocuments();
    licitaconContractChanges();
    licitaconContracts();
    if (size_ == Tamanho::Grande)
        documentSizes();
    // Closed before the last etapa(), which still asks ins_ for its row count; linhas() must
    // therefore keep answering after fecha().
    ins_.fecha();
    etapa("documentos, notas e contratos");
}

void YearBuilder::etapa(const char *nome)
{
    // A step's rows are the running total less the total at the previous step: 1200 and then 1500
    // reports 300. The mark moves even when no callback is set, so a callback installed later is
    // not told of earlier rows.
    const long long linhas = ins_.linhas() - linhasAteAqui_;
    linhasAteAqui_ = ins_.linhas();
    if (!progresso_)
        return;
    QString linha = QStringLiteral("%1: %2").arg(year_).arg(QString::fromUtf8(nome));
    if (linhas > 0)
        linha += QStringLiteral(" (%1 linhas)").arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(linhas));
    progresso_(linha);
}

const std::vector<ref::Revenue> &YearBuilder::revenues() const
{
    if (!chart2018())
        return ref::revenues();
    if (uf_ == Uf::RS)
        return ref::revenues2018();
    // Filled on the first call and left unchanged afterwards, so the reference returned stays
    // valid as long as the builder. For SP in 2019 the copy has one entry more than the shared
    // chart, in 2018 two.
    if (revenuesUf_.empty()) {
        // The other states' models also read the bench amendments and,
        // in 2018, the servers' contributions under that year's code.
        revenuesUf_ = ref::revenues2018();
        revenuesUf_.push_back({1, "1718.08.2.1.00.00.00.00",
                               "TRANSFERÊNCIAS DECORRENTES DE EMENDAS PARLAMENTARES DE BANCADA - PRINCIPAL", "0001",
                               "0401", "4521201000000", 10000000, 40000000});
        if (year_ == 2018)
            revenuesUf_.push_back({3, "1210.04.2.1.00.00.00.00",
                                   "CONTRIBUIÇÃO DO SERVIDOR ATIVO CIVIL PARA O RPPS - PRINCIPAL",
                                   "0050", "1101", "4211101000000", 50000000, 90000000});
    }
    return revenuesUf_;
}

const std::vector<ref::Deduction> &YearBuilder::deductions() const
{
    return chart2018() ? ref::deductions2018() : ref::deductions();
}

const std::vector<ref::Named> &YearBuilder::revenueGroups() const
{
    return chart2018() ? ref::revenueGroups2018() : ref::revenueGroups();
}

void YearBuilder::add(const char *table, const char *columns, const db::Valores &values)
{
    ins_.insere(QLatin1String(table), QLatin1String(columns), values);
}

// Stores an event without postings and returns it for the caller to complete, normally through
// Event::pair(). The order is the size after the insertion, so it counts from 1 and separates
// events of the same date. A description longer than 180 characters is cut.
Event &YearBuilder::newEvent(const QDate &date, int ug, const QString &evento, const QString &discri)
{
    events_.push_back({});
    Event &e = events_.back();
    e.date = date;
    e.ug = ug;
    e.evento = evento;
    e.discri = discri.left(180);
    e.order = static_cast<long long>(events_.size());
    return e;
}

} // namespace qorva::datagen::detail
