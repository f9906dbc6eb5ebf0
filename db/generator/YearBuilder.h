// The generator's state shared by the files that each write one
// subsystem's data: the helpers, the records a year is built from and the
// builder of one fiscal year's database. Internal to the generator.

#pragma once

#include "Gerador.h"

#include "BaseDados.h"
#include "CargaEmLote.h"
#include "Configuracao.h"
#include "DadosMapeamento.h"
#include "Banco.h"
#include "GeraPAD.h"
#include "GeradoresBVMOVANT.h"
#include "ArquivoIni.h"
#include "Inicio.h"
#include "DestinoMensagens.h"
#include "Renumeracao.h"
#include "Prng.h"
#include "InstaladorEsquema.h"
#include "SuiteData.h"
#include "Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>
#include <stdexcept>

namespace qorva::datagen::detail {

using Cents = std::int64_t;

inline QString u(const char *utf8) { return QString::fromUtf8(utf8); }
inline db::Valor money(Cents c) { return Decimal::deCentavos(c); }
inline db::Valor text(const QString &s) { return s; }
inline db::Valor textOrNull(const QString &s) { return s.isEmpty() ? db::Valor(db::Nulo{}) : db::Valor(s); }
inline db::Valor num(qint64 v) { return v; }
inline db::Valor day(const QDate &d) { return d; }
inline const db::Valor kNull = db::Nulo{};

struct SizeConf {
    int suppliers;
    int commitments;
    int actionLimit;      // actions per entity, 0 = all
    int elementLimit;     // elements per action, 0 = all
    int resourceLimit;    // resources per element, 0 = all
    int revenueLimit;     // revenue records per entity, 0 = all
    int receiptsPerMonth; // per revenue record
    int receiptMonths;    // months of the year with receipts
    int extraLimit;       // extra-budgetary records per entity, 0 = all
    int decrees;
    int amountDivisor; // keeps the year's totals near a real municipality's
};

inline SizeConf sizeConf(Tamanho tamanho)
{
    switch (tamanho) {
    case Tamanho::Pequeno:
        return {8, 24, 3, 2, 1, 3, 1, 3, 2, 1, 1};
    case Tamanho::Demonstracao:
        return {250, 4000, 0, 0, 0, 0, 3, 12, 0, 12, 2};
    case Tamanho::Grande:
        return {4000, 100000, 0, 0, 0, 0, 40, 12, 0, 60, 50};
    }
    return {};
}

// A municipality K times as large: K times the suppliers, commitments,
// receipts a month and decrees; the limits on the registers stay.
inline SizeConf scaled(SizeConf c, int k)
{
    c.suppliers *= k;
    c.commitments *= k;
    c.receiptsPerMonth *= k;
    c.decrees *= k;
    return c;
}

inline QString pad(qint64 v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }

// Eleven revenue levels: how many characters of the 23-character code
// each keeps.
constexpr int kRevenueCut[12] = {0, 1, 2, 3, 4, 7, 9, 11, 14, 17, 20, 23};
inline const QString kRevenueTemplate = QStringLiteral("0000.00.0.0.00.00.00.00");

inline QString revenueAncestor(const QString &code, int level)
{
    const int n = kRevenueCut[level];
    return code.left(n) + kRevenueTemplate.mid(n);
}

inline int revenueLevel(const QString &code)
{
    for (int k = 1; k <= 11; ++k)
        if (revenueAncestor(code, k) == code)
            return k;
    return 11;
}

// Nine account levels of a 13-digit code.
constexpr int kAccountCut[10] = {0, 1, 2, 3, 4, 5, 7, 9, 11, 13};

inline QString accountAncestor(const QString &code, int level)
{
    const int n = kAccountCut[std::min(level, 9)];
    return code.left(n) + QString(13 - n, QLatin1Char('0'));
}

inline int accountLevel(const QString &code)
{
    for (int k = 1; k <= 9; ++k)
        if (accountAncestor(code, k) == code)
            return k;
    return 9;
}

// CNPJ and CPF with valid check digits, formatted.
inline QString checkDigits(const QString &digits, const std::vector<int> &weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += digits.at(static_cast<qsizetype>(i)).digitValue() * weights[i];
    const int r = sum % 11;
    return QString::number(r < 2 ? 0 : 11 - r);
}

inline QString makeCnpj(Prng &rng)
{
    QString d = pad(rng.below(100000000), 8) + QStringLiteral("0001");
    d += checkDigits(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    d += checkDigits(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

inline QString makeCpf(Prng &rng)
{
    QString d = pad(rng.below(1000000000), 9);
    d += checkDigits(d, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    d += checkDigits(d, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

inline QDate randomDate(Prng &rng, int ano, int month)
{
    const QDate first(ano, month, 1);
    return first.addDays(rng.below(first.daysInMonth()));
}

// A resource with the link-table form of its code.
struct Res {
    QString fon, vingrupo, vincodigo, fonro;
};

inline const ref::Resource &resourceOf(const QString &fon)
{
    for (const auto &r : ref::resources())
        if (u(r.fon) == fon)
            return r;
    throw std::runtime_error("recurso desconhecido: " + fon.toStdString());
}

inline Res res(const QString &fon, const QString &fonro = QStringLiteral("0000"))
{
    const auto &r = resourceOf(fon);
    return {fon, u(r.vingrupo), u(r.vincodigo), fonro};
}

inline const ref::Element &elementOf(const QString &code)
{
    for (const auto &e : ref::elements())
        if (u(e.code) == code)
            return e;
    throw std::runtime_error("elemento desconhecido: " + code.toStdString());
}

// One accounting event: its entries share a sequence number and a document.
struct Posting {
    QString balco;
    Cents debit = 0;
    Cents credit = 0;
    Res res;
};

struct Event {
    QDate date;
    int ug = 0;
    int ie = 2;
    QString evento, anoDoc, ndoc, discri;
    int pkemp = 0;
    std::vector<Posting> rows;
    long long order = 0; // creation order, to sort stably

    // A debit and the matching credit; a negative amount reverses them.
    void pair(const QString &debit, const QString &credit, Cents amount, const Res &r = {})
    {
        if (amount == 0)
            return;
        if (amount < 0) {
            pair(credit, debit, -amount, r);
            return;
        }
        rows.push_back({debit, amount, 0, r});
        rows.push_back({credit, 0, amount, r});
    }
};

struct Ficha {
    int ficha = 0;
    int empresa = 0;
    int poder = 0;
    QString orgao, unidade, funcao, subfuncao, programa, projativ;
    QString element; // "C.G.MM.EE"
    QString fon;
    QString credito = QStringLiteral("OR");
    Cents committed = 0;
    Cents dotac = 0;
    Cents altdo = 0;
};

struct Payment {
    int ordpgseq = 0;
    QDate date;
    std::vector<std::pair<int, Cents>> shares; // bank account, amount
};

struct Liquidation {
    int numsub = 0;
    int numliq = 0;
    QDate date;
    Cents amount = 0;
    Cents annulled = 0;
    QString produ;
    bool invoice = false;
    std::vector<Payment> payments;
};

struct Commitment {
    int pkemp = 0;
    int nempg = 0;
    int empresa = 0;
    std::size_t ficha = 0; // index into fichas
    int codif = 0;
    QDate date;
    Cents amount = 0;
    QChar tipo = QLatin1Char('O');
    QString desdobro;
    QString subdesdobro;
    QString produ;
    int numlic = 0;
    QString licit;
    int convenio = 0;
    QString contrato;
    QString fonro; // empty: the budget line's
    QString balcoCredito;
    int restoYear = 0; // a remaining payable of that earlier year
    std::vector<Liquidation> liquidations;
    // Later movements under the same number.
    Cents annulment = 0;
    QDate annulmentDate;
    int annulmentPkemp = 0;
    Cents reinforcement = 0;
    int reinforcementPkemp = 0;
};

struct Contract {
    QString codigo;
    int codif = 0;
    int numlic = 0;
    int empresa = 0;
};

inline QString ufNome(Uf uf)
{
    switch (uf) {
    case Uf::SP: return QStringLiteral("SÃO PAULO");
    case Uf::RO: return QStringLiteral("RONDÔNIA");
    case Uf::GO: return QStringLiteral("GOIÁS");
    case Uf::PI: return QStringLiteral("PIAUÍ");
    case Uf::MA: return QStringLiteral("MARANHÃO");
    case Uf::RS: break;
    }
    return QStringLiteral("RIO GRANDE DO SUL");
}

inline QString ufPreposicao(Uf uf)
{
    return uf == Uf::SP || uf == Uf::RO || uf == Uf::GO ? QStringLiteral("DE ") : QStringLiteral("DO ");
}

class YearBuilder {
public:
    YearBuilder(const QString &path, int ano, Tamanho tamanho, int escalaLicitacoes = 1, Uf uf = Uf::RS, int escala = 1);
    // Told after each group of tables, with the rows that group wrote.
    void setProgresso(std::function<void(const QString &linha)> progresso) { progresso_ = std::move(progresso); }
    void run();
private:
    // Both years hold a whole year of movement, so any month can be reported.
    QDate yearStart() const { return QDate(year_, 1, 1); }
    // 2018 to 2021 use the revenue chart of those years; later years keep
    // today's, so the exports' tests and benchmarks see the same data.
    bool chart2018() const { return year_ >= 2018 && year_ <= 2021; }
    const std::vector<ref::Revenue> &revenues() const;
    mutable std::vector<ref::Revenue> revenuesUf_;
    const std::vector<ref::Deduction> &deductions() const;
    const std::vector<ref::Named> &revenueGroups() const;
    QDate yearEnd() const { return QDate(year_, 12, 31); }
    // Reports the group just written; the rows counted since the last one.
    void etapa(const char *nome);
    std::function<void(const QString &linha)> progresso_;
    long long linhasAteAqui_ = 0;

    void add(const char *table, const char *columns, const db::Valores &values);
    Event &newEvent(const QDate &date, int ug, const QString &evento, const QString &discri);
    // RegistryData.cpp
    void installation();
    void entities();
    void classification();
    static db::Valores catecRow(const QString &catec, const QString &name, const QString &tipo);
    static QString codlo(int poder, const QString &orgao, const QString &unidade);
    QString personName(Prng &r);
    void suppliers();
    void chart();
    void bankAccounts();
    int bankFor(int empresa, const QString &fon) const;
    // BudgetData.cpp
    void procurement();
    void expenditure();
    void buildFichas();
    QString describe(Prng &r, const Ficha &f, const Commitment &c);
    void buildCommitments();
    void planExecution(Prng &r, Commitment &c, std::map<int, int> &numliq, std::map<int, int> &ordpg);
    void buildAllotmentChanges();
    void writeCommitments();
    db::Valor blankRestoYear(const Commitment &c) const;
    void remainingPayablesOnExtraLines();
    // ReportData.cpp
    void constitutionalIndices();
    void fiscalManagementAnnexes();
    // BudgetData.cpp
    void remainingPayables();
    void extraordinaryCreditDecrees();
    void extraBudgetary();
    void revenue();
    // ReportData.cpp
    std::array<QString, 3> bandeirasRO() const;
    // The fund link ("007" + "001") of the health programmes' revenue and
    // payroll, which RO's and PI's stored link lists name.
    static constexpr const char *kVinculoSaude = "007001";

    void programasSaudeRcl();
    void vinculosProgramasSaude();
    void pessoalEstados();
    void verbasIndenizatoriasRO();
    void personnelTrajectory();
    void personnelAnnex();
    // RegistryData.cpp
    void contaComNiveis(const QString &code, const QString &title, const char *isf);
    // BudgetData.cpp
    void financiaFontes();
    void receiptEvent(const QDate &when, int empresa, const QString &account, int conta, Cents v, const Res &rs, int id);
    // JournalData.cpp
    void openingAndClosing();
    static db::Valor chave(const Event &e);
    void journal();
    // PadData.cpp
    void moduleCodeTables();
    void supplementaryRegister();
    // LicitaconData.cpp
    void licitaconProcurements();
    void licitaconSentItemsAndUnits();
    void licitaconLotesAndItems();
    void licitaconContractItems();
    void licitaconPersonsAndCommissions();
    // ReportData.cpp
    void reportNotes();
    // LicitaconData.cpp
    void commissionDocuments();
    void procurementEventDocuments();
    void documentSizes();
    void licitaconContractChanges();
    void licitaconContracts();
    static constexpr const char *kAccountantName = "MÁRCIA REGINA DALL'AGNOL";
    static constexpr const char *kAccountantCrc = "RS-078451/O";

    // The first key of a range numbered apart from the rows the factor
    // multiplies: the range starts the factor times as far, so those rows,
    // the factor times as many, stay below it as they do at 1.
    int separado(int base) const { return base * escala_; }

    Uf uf_;
    int year_;
    int scale_;
    int escala_; // every movement times this (Options::escala)
    // The LicitaCon procurements' numbers (register row, send row) start
    // after these; the large size's leave room for a multiple of the volume.
    int licBase_, nlicBase_;
    int accountant_ = 0; // supplier code of the accountant the register names
    // The year after the data's: a database of an earlier year is closed.
    int currentYear_ = 0;
    Tamanho size_;
    SizeConf conf_;
    Prng rng_;
    CargaEmLote ins_;
    QString path_;

    std::vector<int> persons_, companies_;
    // The LicitaCon procurements' items and final prices, written with their
    // products, sessions, bidders and award status by licitaconLotesAndItems.
    struct PurchaseItem {
        int numlic, item;
        bool inLote, global, works;
    };
    struct PurchaseFinal {
        int numlic, codif, itemp, subem;
    };
    struct {
        std::vector<PurchaseItem> items;
        std::vector<PurchaseFinal> finals;
    } purchase_;
    std::map<std::pair<int, QString>, int> bank_; // (entity, resource) -> account
    struct Detalhe {
        int conta, empresa;
        QString fon, balco;
    };
    std::vector<Detalhe> details_;   // the bank accounts' first details
    std::set<QString> revenueCodes_; // the revenue chart as written
    std::map<int, QString> bankAccount_;          // account -> chart account
    std::vector<int> licitacoes_;
    std::map<int, int> especie_;
    std::vector<Contract> contracts_;
    std::vector<Ficha> fichas_;
    std::set<QString> chartCodes_; // accounts of the court's chart written by chart()
    std::vector<Commitment> commitments_;
    std::deque<Event> events_; // a deque: references to new events stay valid

public:
    void setCurrentYear(int y) { currentYear_ = y; }
};

// The demo's completions, after its years are built (DemoData.cpp).
void numeraDiario(const QString &path);
void concilaOrdensCaixa(const QString &path, int ano);
void escreveParametrosVereadores(const QString &pasta, const QString &database);
QString exportaDezembroAnterior(const QString &out, int anoAnterior, const QString &raiz);
void escreveConfiguracaoUsuario(const QString &pasta, const QString &pastaAnterior);

} // namespace qorva::datagen::detail
