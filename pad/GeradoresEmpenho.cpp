#include "GeradoresEmpenho.h"

#include "ErroAplicacao.h"
#include "ArquivoSaida.h"
#include "CamposPAD.h"
#include "CondicoesPAD.h"
#include "LayoutsPAD.h"
#include "ServicosPAD.h"
#include "Win1252.h"
#include "funcoes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <QDataStream>
#include <QHash>
#include <QTemporaryFile>

namespace qorva::pad {

namespace {

// A column value that counts as absent when null or blank.
bool presente(const QString &s) { return !TextoVazio(s); }

// Character `inicio` (1-based) onwards, `n` of them, of an earlier year's code.
QString trecho(const QString &s, int inicio, int n) { return s.mid(inicio - 1, n); }

// The year of a commitment in SQL, with the same rule as AnoEmpenho.
QString anoSql(const QString &alias)
{
    return QStringLiteral("COALESCE(NULLIF(TRIM(%1.ANO_RESTO), ''), CAST(EXTRACT(YEAR FROM %1.DATAE) AS VARCHAR(4)))")
        .arg(alias);
}

// The contract-number column chosen in the parameters; only the two known
// expressions ever reach the SQL text.
QString campoContrato(const ParametrosPAD &p)
{
    static const QString porCodigo = QStringLiteral("SUBSTRING(CTR.CODIGO FROM 1 FOR 4)");
    return p.CampoContrato.trimmed().compare(porCodigo, Qt::CaseInsensitive) == 0 ? porCodigo
                                                                                  : QStringLiteral("CTR.CONTRATONUM");
}

// The cleaned description, at most 400 characters, "NADA INFORMADO" when nothing is left.
QString descricao(const QString &produ)
{
    QString s = TIRACARACTERTCE(TrocaQuebraLinha(produ, QStringLiteral(" "))).left(400);
    if (TextoVazio(s))
        s = QStringLiteral("NADA INFORMADO");
    return s;
}

// A finding for a commitment number that did not fit; one per entity and file
// is enough to tell the user what to correct.
void numeroNaoCabe(ArquivoPAD &a, const QString &item, qint64 empresa, const QString &ano, qint64 nempg)
{
    a.GravaErro(QString::number(a.vCount()), item + QStringLiteral("_NUMERO"), QStringLiteral("UG ") + QString::number(empresa),
                QStringLiteral("O número do empenho %1/%2 da entidade %3 não cabe nos 13 caracteres do arquivo %4 "
                               "(ano, código da entidade e número com 5 dígitos).")
                    .arg(QString::number(nempg), ano, QString::number(empresa), a.nome()),
                QStringLiteral("No formato de numeração deste município o código da entidade deve ter um dígito e o "
                               "número do empenho no máximo 5 dígitos. Confira o código da entidade e a numeração "
                               "dos empenhos, ou o município informado nos parâmetros."));
}

// The statement with its plan when this database has the indexes the plan
// names, else the same statement with the server's own plan (the same rows
// in the same order of numbers, sorted by the server).
db::Sql comPlanoSePuder(db::Conexao &db, db::Sql (*consulta)(const ContextoPAD &, bool), const ContextoPAD &ctx)
{
    db::Sql c = consulta(ctx, true);
    try {
        db.plano(c);
    } catch (const db::ErroBanco &) {
        c = consulta(ctx, false);
    }
    return c;
}

// The commitments as the first table of a statement, in the order of their
// numbers: with the plan, the table itself (the plan walks the numbers'
// index); without it, through a sort of their keys and numbers only, each
// row joined after the sort, so that the server never sorts the year's
// whole rows.
QString despesasPorNumero(const QString &alias, bool comPlano)
{
    return comPlano ? QStringLiteral("FROM DESPES %1 ").arg(alias)
                    : QStringLiteral("FROM (SELECT R.PKEMP FROM DESPES R ORDER BY R.NEMPG) S "
                                     "INNER JOIN DESPES %1 ON %1.PKEMP = S.PKEMP ")
                          .arg(alias);
}

// A table the movement files look up by an integer key, read once before
// the movements: joined in their statement, the server would find and read
// its row again for every one of the year's movements. Its first column is
// the key (a primary key); of the other columns, those listed in `inteiros`
// are kept as integers and the rest as text, each with whether it was null,
// as the statement's typed rows give them. A larger municipality has tens of
// thousands of procurements and creditors: the rows are kept in one block,
// the keys sorted beside them, and each distinct text once.
class TabelaPorChave {
public:
    // One value of a row: an integer column's, or a text column's (then its
    // integer is 0, as an integer column's text is empty).
    class Valor {
    public:
        QString texto() const { return ehTexto_ ? *texto_ : QString(); }
        qint64 inteiro() const { return ehTexto_ ? 0 : inteiro_; }
        bool nulo() const { return nulo_; }

    private:
        friend class TabelaPorChave;
        union {
            const QString *texto_;
            qint64 inteiro_ = 0;
        };
        bool ehTexto_ = false;
        bool nulo_ = true;
    };
    // A row found: its values after the key, in the statement's order.
    using Registro = const Valor *;

    TabelaPorChave(db::Conexao &db, const db::Sql &consulta, std::initializer_list<int> inteiros = {})
    {
        // Each text column's distinct texts, while they are few: a column
        // of numbers or names, different on every row, is kept as it comes.
        std::vector<QHash<QString, const QString *>> unicos;
        const QString *nulo = nullptr;
        db.percorre(consulta, [&](const db::LinhaTipada &r) {
            if (chaves_.empty()) {
                largura_ = std::size_t(r.colunas() - 1);
                unicos.resize(largura_);
            }
            const std::size_t linha = chaves_.size();
            chaves_.emplace_back(r.inteiro(0), std::uint32_t(linha));
            if (linha % kLinhasBloco == 0)
                blocos_.push_back(std::make_unique<Valor[]>(kLinhasBloco * largura_));
            Valor *valores = &blocos_.back()[(linha % kLinhasBloco) * largura_];
            for (int i = 1; i < r.colunas(); ++i) {
                Valor &v = valores[i - 1];
                v.nulo_ = r.nulo(i);
                if (std::find(inteiros.begin(), inteiros.end(), i) != inteiros.end()) {
                    v.inteiro_ = r.inteiro(i);
                    continue;
                }
                v.ehTexto_ = true;
                const QString texto = r.texto(i);
                // A null QString apart: in the hash it would meet the empty text.
                if (texto.isNull()) {
                    if (!nulo)
                        nulo = &textos_.emplace_back();
                    v.texto_ = nulo;
                    continue;
                }
                QHash<QString, const QString *> &daColuna = unicos[std::size_t(i - 1)];
                if (const auto achado = daColuna.constFind(texto); achado != daColuna.cend()) {
                    v.texto_ = achado.value();
                    continue;
                }
                v.texto_ = &textos_.emplace_back(texto);
                if (daColuna.size() < kUnicosPorColuna)
                    daColuna.insert(texto, v.texto_);
            }
        });
        // By key, the first row read first: a key read twice finds that one,
        // as it did when the rows went into a map that keeps the first.
        std::stable_sort(chaves_.begin(), chaves_.end(),
                         [](const auto &x, const auto &y) { return x.first < y.first; });
    }
    TabelaPorChave(const TabelaPorChave &) = delete;
    TabelaPorChave &operator=(const TabelaPorChave &) = delete;
    TabelaPorChave(TabelaPorChave &&) = default;

    // The row of the key in column `coluna` of r; none when that key is null
    // or not in the table, as a join would find none.
    Registro acha(const db::LinhaTipada &r, int coluna) const
    {
        if (r.nulo(coluna))
            return nullptr;
        const qint64 chave = r.inteiro(coluna);
        const auto i = std::lower_bound(chaves_.begin(), chaves_.end(), chave,
                                        [](const auto &x, qint64 k) { return x.first < k; });
        if (i == chaves_.end() || i->first != chave)
            return nullptr;
        // A row without values after its key is found all the same.
        static const Valor semValores;
        const std::size_t linha = i->second;
        return largura_ == 0 ? &semValores : &blocos_[linha / kLinhasBloco][(linha % kLinhasBloco) * largura_];
    }

private:
    // Rows in blocks of whole rows: the table grows without moving what it
    // holds (a vector doubling would hold it twice for a moment), and a
    // table of a few rows takes one small block.
    static constexpr std::size_t kLinhasBloco = 256;
    static constexpr qsizetype kUnicosPorColuna = 256;

    std::size_t largura_ = 0;
    std::vector<std::pair<qint64, std::uint32_t>> chaves_; // key, row
    std::vector<std::unique_ptr<Valor[]>> blocos_;
    std::deque<QString> textos_; // where the values point
};

// The budget lines an expenditure file takes (of the scope, ordinary or of
// the extra-budgetary accounts it takes) by FICHA, with `colunas`.
TabelaPorChave fichasDaDespesa(db::Conexao &db, const ContextoPAD &ctx, ContasExtra contas, const QString &colunas,
                               std::initializer_list<int> inteiros)
{
    return TabelaPorChave(db,
                          QStringLiteral("SELECT B.FICHA, %1 FROM DESDIS B WHERE ").arg(colunas) +
                              FichaDaDespesa(QStringLiteral("B"), contas) +
                              ctx.FILTRO_EMPRESA.sobre(QStringLiteral("B")),
                          inteiros);
}

// The creditors' codes (a commitment of a creditor not in DESFOR is left out).
TabelaPorChave tabelaCredores(db::Conexao &db)
{
    return TabelaPorChave(db, QStringLiteral("SELECT C.CODIF FROM DESFOR C"));
}

// The lines of a file that goes by entity first, then by commitment number,
// from rows that come by number: the lowest entity of the scope is written
// as its numbers come, the others' lines wait in a spool file each (not in
// memory) and follow in the order of their codes.
class LinhasPorEntidade {
public:
    LinhasPorEntidade(const ContextoPAD &ctx, ArquivoPAD &a, QString item) : a_(a), item_(std::move(item))
    {
        const std::vector<int> &codigos = ctx.FILTRO_EMPRESA.codigos();
        primeira_ = codigos.empty() ? 0 : *std::min_element(codigos.begin(), codigos.end());
    }

    void linha(qint64 empresa, qint64 nempg, const QString &texto, bool cabe)
    {
        if (empresa == primeira_) {
            registra(empresa, nempg, texto, cabe);
            return;
        }
        std::unique_ptr<Espera> &e = esperas_[empresa];
        if (!e) {
            e = std::make_unique<Espera>();
            if (!e->arquivo.open())
                FalhaArquivoTemporario(e->arquivo.fileTemplate(), e->arquivo.errorString());
            e->saida.setDevice(&e->arquivo);
        }
        e->saida << nempg << cabe << texto;
        ++e->linhas;
    }

    // Writes the lines that wait, entity by entity.
    void fecha()
    {
        for (auto &[empresa, e] : esperas_) {
            if (e->saida.status() != QDataStream::Ok || !e->arquivo.flush() || !e->arquivo.seek(0))
                FalhaArquivoTemporario(e->arquivo.fileName(), e->arquivo.errorString());
            QDataStream entrada(&e->arquivo);
            for (int i = 0; i < e->linhas; ++i) {
                qint64 nempg = 0;
                bool cabe = true;
                QString texto;
                entrada >> nempg >> cabe >> texto;
                if (entrada.status() != QDataStream::Ok)
                    throw ErroAplicacao(QStringLiteral("Não foi possível ler o arquivo temporário: ") +
                                   e->arquivo.errorString());
                registra(empresa, nempg, texto, cabe);
            }
        }
        esperas_.clear();
    }

private:
    struct Espera {
        QTemporaryFile arquivo;
        QDataStream saida;
        int linhas = 0;
    };

    void registra(qint64 empresa, qint64 nempg, const QString &texto, bool cabe)
    {
        // The year sits after the "000" that opens the line's number.
        if (!cabe)
            numeroNaoCabe(a_, item_, empresa, texto.mid(3, 4), nempg);
        a_.registro(texto);
    }

    ArquivoPAD &a_;
    QString item_;
    qint64 primeira_ = 0;
    std::map<qint64, std::unique_ptr<Espera>> esperas_;
};

// --- EMPENHO ---------------------------------------------------------------

enum ColEmpenho {
    E_PKEMP, E_NEMPG, E_DATAE, E_VADEM, E_CODIF, E_ANO_RESTO, E_CODLO_ANT, E_CFPRO_ANT, E_CATEC_ANT, E_DESDOBRO,
    E_SUBDESDOBRO, E_VINGRUPO, E_VINCODIGO, E_FRC, E_FONRO, E_CPECULIAR, E_CONTRATO, E_LICIT, E_EMPRESA, E_ORGAO,
    E_UNIDADE, E_FUNCAO, E_SUBFUNCAO, E_PROGRAMA, E_PROJATIV, E_CATEGORIA, E_GRUPO, E_MODALIDADE, E_ELEMENTO,
    E_FONCODIGO, E_FONRO_FICHA, E_ESPECIETCE, E_REGISTROPRECO, E_NUMPRO, E_ANO_LICITACAO, E_LEGISLACAONUM, E_PRODU,
    E_FICHA, E_ENTRA,
};

// The columns of the commitments' statement: the first ones as the values
// above up to E_LICIT, then these. The budget line's, procurement's and
// agreement's values come from their tables read once (MovimentoEMPENHO).
enum ColDespesa { D_PRODU = E_EMPRESA, D_FICHA, D_ENTRA, D_NUMLIC, D_CONVENIO };

// The budget line's columns that an EMPENHO line reads, from E_EMPRESA to
// E_FONRO_FICHA in order; the procurement's from E_ESPECIETCE to
// E_ANO_LICITACAO; the agreement's E_LEGISLACAONUM.
const QString kColunasFichaEMPENHO = QStringLiteral(
    "B.EMPRESA, B.ORGAO, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, B.PROJATIV, B.CATEGORIA, B.GRUPO, "
    "B.MODALIDADE, B.ELEMENTO, B.FONCODIGO, B.FONRO");

// A statement row read as the values of a file's line, some of them found in
// tables read once: Lida::pesquisado(i) gives value i's looked-up value, or
// null when it is the row's own column Lida::propria(i).
template <class Lida>
struct LinhaComPesquisas {
    const db::LinhaTipada &a;

    QString texto(int i) const
    {
        const TabelaPorChave::Valor *v = lida().pesquisado(i);
        return v ? v->texto() : a.texto(Lida::propria(i));
    }
    qint64 inteiro(int i) const
    {
        const TabelaPorChave::Valor *v = lida().pesquisado(i);
        return v ? v->inteiro() : a.inteiro(Lida::propria(i));
    }
    bool nulo(int i) const
    {
        const TabelaPorChave::Valor *v = lida().pesquisado(i);
        return v ? v->nulo() : a.nulo(Lida::propria(i));
    }
    QDate data(int i) const { return a.data(Lida::propria(i)); }
    Decimal decimal(int i) const { return a.decimal(Lida::propria(i)); }

private:
    const Lida &lida() const { return static_cast<const Lida &>(*this); }
};

// One commitment movement with the rows its keys find: read as the values
// above (text, integer, date, amount and null by E_ column), as the row of
// the commitments joined with those tables would give them.
struct MovimentoEMPENHO : LinhaComPesquisas<MovimentoEMPENHO> {
    TabelaPorChave::Registro ficha = nullptr, licitacao = nullptr, convenio = nullptr;

    // The looked-up value of column i, or null when i is the commitment's own.
    const TabelaPorChave::Valor *pesquisado(int i) const
    {
        static const TabelaPorChave::Valor nulo;
        auto de = [&](TabelaPorChave::Registro r, int primeira) {
            return r ? &r[std::size_t(i - primeira)] : &nulo;
        };
        if (i >= E_EMPRESA && i <= E_FONRO_FICHA)
            return de(ficha, E_EMPRESA);
        if (i >= E_ESPECIETCE && i <= E_ANO_LICITACAO)
            return de(licitacao, E_ESPECIETCE);
        if (i == E_LEGISLACAONUM)
            return de(convenio, E_LEGISLACAONUM);
        return nullptr;
    }
    static int propria(int i) { return i == E_PRODU ? D_PRODU : i == E_FICHA ? D_FICHA : i == E_ENTRA ? D_ENTRA : i; }
};

// --- LIQUIDAC --------------------------------------------------------------

// The values of a LIQUIDAC row.
enum ColLiquidacao {
    L_EMPRESA, L_NEMPG, L_NUMSUB, L_DATAE, L_DATA_EMPENHO, L_PRODU, L_NOTA, L_SERIE, L_EXISTE_NOTA, L_ANO, L_EXISTECT,
    L_NUMERO_TCE, L_NUMERO, L_ANOC, L_TP_INSTRUMENTO, L_VADEM, L_PKEMP, kColunasLiquidacao
};

// The columns of the liquidations' statement: the first ones as the values
// above up to L_EXISTECT, but the commitment's budget line (FICHA) in place
// of its entity, which comes from the budget lines read once; then the
// commitment's contract and whether it has one (the contract's values come
// from the contracts read once), and its creditor, which must exist.
enum ColConsultaLiquidacao {
    Q_FICHA = L_EMPRESA, Q_CONTRATO = L_EXISTECT + 1, Q_TEM_CONTRATO, Q_VADEM, Q_PKEMP, Q_CODIF
};

// Text keys as the database compares them: trailing blanks do not count.
QString semBrancosFinais(QString s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == QLatin1Char(' '))
        --n;
    s.truncate(n);
    return s;
}

// The contracts by code with the number, year and instrument a liquidation
// line takes from them (the number as the parameters choose it).
class Contratos {
public:
    Contratos(db::Conexao &db, const ParametrosPAD &p)
    {
        db.percorre(QStringLiteral("SELECT CTR.CODIGO, %1, CTR.ANO, CTR.INSTRUMENTO FROM CONTRATOS CTR")
                        .arg(campoContrato(p)),
                    [&](const db::LinhaTipada &r) {
                        Contrato c;
                        for (int i = 0; i < 3; ++i)
                            c[std::size_t(i)] = r.nulo(i + 1) ? std::nullopt : std::optional<QString>(r.texto(i + 1));
                        contratos_.emplace(semBrancosFinais(r.texto(0)), std::move(c));
                    });
    }
    // Number, year and instrument; each absent when null or without the contract.
    using Contrato = std::array<std::optional<QString>, 3>;
    const Contrato *acha(const db::LinhaTipada &r, int coluna) const
    {
        if (r.nulo(coluna))
            return nullptr;
        const auto i = contratos_.find(semBrancosFinais(r.texto(coluna)));
        return i == contratos_.end() ? nullptr : &i->second;
    }

private:
    std::unordered_map<QString, Contrato> contratos_;
};

// Text as the database groups it: trailing blanks do not count.
bool igualComoSql(const QString &a, const QString &b)
{
    qsizetype na = a.size(), nb = b.size();
    while (na > 0 && a[na - 1] == QLatin1Char(' '))
        --na;
    while (nb > 0 && b[nb - 1] == QLatin1Char(' '))
        --nb;
    return QStringView(a).first(na) == QStringView(b).first(nb);
}

// Text in the order the database sorts it: Windows-1252 bytes, trailing
// blanks ignored (the shorter text goes on as blanks).
int comparaComoSql(const QString &a, const QString &b)
{
    std::string x = paraWin1252Std(a), y = paraWin1252Std(b);
    const std::size_t n = std::max(x.size(), y.size());
    x.resize(n, ' ');
    y.resize(n, ' ');
    return x.compare(y) < 0 ? -1 : x == y ? 0 : 1;
}

// A statement row of LIQUIDAC with what tells its line apart: every column
// but the amount, nulls apart from empty text.
struct RowLiquidacao {
    LiquidacaoPAD l;
    QDate DATA_EMPENHO;
    qint64 PKEMP = 0;
    std::array<bool, kColunasLiquidacao> nulo{};

    // `empresa`: the entity of the row's budget line; `contrato`: the
    // commitment's contract, when found. As the database would give them,
    // a commitment with a contract has its number and year, "0000" for
    // those missing; one without has them empty; the instrument is the
    // contract's, or "X".
    void le(const db::LinhaTipada &r, qint64 empresa, const Contratos::Contrato *contrato)
    {
        for (int i = 0; i <= L_EXISTECT; ++i)
            nulo[std::size_t(i)] = r.nulo(i);
        for (int i : {L_NUMERO_TCE, L_NUMERO, L_ANOC, L_TP_INSTRUMENTO})
            nulo[std::size_t(i)] = false;
        nulo[L_VADEM] = r.nulo(Q_VADEM);
        nulo[L_PKEMP] = r.nulo(Q_PKEMP);
        l.EMPRESA = empresa;
        l.NEMPG = r.inteiro(L_NEMPG);
        l.NUMSUB = r.inteiro(L_NUMSUB);
        l.DATAE = r.data(L_DATAE);
        DATA_EMPENHO = r.data(L_DATA_EMPENHO);
        l.PRODU = r.texto(L_PRODU);
        l.NOTA = r.texto(L_NOTA);
        l.SERIE = r.texto(L_SERIE);
        l.EXISTE_NOTA = r.texto(L_EXISTE_NOTA);
        l.ANO = r.texto(L_ANO);
        l.EXISTECT = r.texto(L_EXISTECT);
        auto doContrato = [&](std::size_t i, const QString &semValor) {
            return contrato && (*contrato)[i] ? *(*contrato)[i] : semValor;
        };
        const bool temContrato = r.inteiro(Q_TEM_CONTRATO) == 1;
        l.NUMERO_TCE = temContrato ? doContrato(0, QStringLiteral("0000")) : QString(QLatin1String(""));
        l.NUMERO = l.NUMERO_TCE;
        l.ANOC = temContrato ? doContrato(1, QStringLiteral("0000")) : QString(QLatin1String(""));
        l.TP_INSTRUMENTO = doContrato(2, QStringLiteral("X"));
        l.VAPAG = r.decimal(Q_VADEM);
        PKEMP = r.inteiro(Q_PKEMP);
    }
    // The same line but for the description, which the statement leaves out of its order.
    bool mesmaChave(const RowLiquidacao &o) const
    {
        for (int i = 0; i < kColunasLiquidacao; ++i)
            if (i != L_PRODU && i != L_VADEM && i != L_PKEMP && nulo[std::size_t(i)] != o.nulo[std::size_t(i)])
                return false;
        const LiquidacaoPAD &a = l, &b = o.l;
        return a.EMPRESA == b.EMPRESA && a.NEMPG == b.NEMPG && a.NUMSUB == b.NUMSUB && a.DATAE == b.DATAE &&
               DATA_EMPENHO == o.DATA_EMPENHO && igualComoSql(a.NOTA, b.NOTA) && igualComoSql(a.SERIE, b.SERIE) &&
               igualComoSql(a.EXISTE_NOTA, b.EXISTE_NOTA) && igualComoSql(a.ANO, b.ANO) &&
               igualComoSql(a.EXISTECT, b.EXISTECT) && igualComoSql(a.NUMERO_TCE, b.NUMERO_TCE) &&
               igualComoSql(a.NUMERO, b.NUMERO) && igualComoSql(a.ANOC, b.ANOC) &&
               igualComoSql(a.TP_INSTRUMENTO, b.TP_INSTRUMENTO);
    }
    bool mesmaDescricao(const RowLiquidacao &o) const
    {
        return nulo[L_PRODU] == o.nulo[L_PRODU] && igualComoSql(l.PRODU, o.l.PRODU);
    }
    // The order of the file, as the database would sort these columns (nulls
    // first), the commitment's key last.
    friend bool antes(const RowLiquidacao &x, const RowLiquidacao &y)
    {
        auto nulos = [&](int i) { return int(y.nulo[std::size_t(i)]) - int(x.nulo[std::size_t(i)]); };
        auto texto = [&](int i, const QString &a, const QString &b) {
            if (int c = nulos(i); c != 0 || x.nulo[std::size_t(i)])
                return c;
            return comparaComoSql(a, b);
        };
        auto valor = [&](int i, const auto &a, const auto &b) {
            if (int c = nulos(i); c != 0 || x.nulo[std::size_t(i)])
                return c;
            return a < b ? -1 : b < a ? 1 : 0;
        };
        const LiquidacaoPAD &a = x.l, &b = y.l;
        for (int c : {valor(L_EMPRESA, a.EMPRESA, b.EMPRESA), valor(L_NEMPG, a.NEMPG, b.NEMPG),
                      valor(L_NUMSUB, a.NUMSUB, b.NUMSUB), valor(L_DATAE, a.DATAE, b.DATAE),
                      valor(L_DATA_EMPENHO, x.DATA_EMPENHO, y.DATA_EMPENHO), texto(L_ANO, a.ANO, b.ANO),
                      texto(L_NOTA, a.NOTA, b.NOTA), texto(L_SERIE, a.SERIE, b.SERIE),
                      texto(L_EXISTE_NOTA, a.EXISTE_NOTA, b.EXISTE_NOTA), texto(L_EXISTECT, a.EXISTECT, b.EXISTECT),
                      texto(L_NUMERO_TCE, a.NUMERO_TCE, b.NUMERO_TCE), texto(L_NUMERO, a.NUMERO, b.NUMERO),
                      texto(L_ANOC, a.ANOC, b.ANOC), texto(L_TP_INSTRUMENTO, a.TP_INSTRUMENTO, b.TP_INSTRUMENTO),
                      valor(L_PKEMP, x.PKEMP, y.PKEMP)})
            if (c != 0)
                return c < 0;
        return false;
    }
};

// --- PAGAMENT --------------------------------------------------------------

enum ColPagamento {
    P_EMPRESA, P_NEMPG, P_ORDPGSEQ, P_NUMLIQ, P_DATAE, P_DTLAN, P_VALOR, P_PRODU, P_CODLO, P_CREDITO, P_CODTCE,
    P_ANO_RESTO, P_DEBITO, P_CODIGO,
};

// The columns of the payments' statement. The budget line's (P_EMPRESA,
// P_CODLO), the account's (P_CREDITO) and the unit's (P_CODTCE) values come
// from their tables read once (PagamentoLido).
enum ColRateio {
    R_NEMPG, R_ORDPGSEQ, R_NUMLIQ, R_DATAE, R_DTLAN, R_VALOR, R_PRODU, R_ANO_RESTO, R_DEBITO, R_CODIGO, R_FICHA,
    R_CONTA, R_CODLO_ANT,
};

// One payment with the budget line and account its keys find: read as the
// values above by P_ column, as the payment joined with them would give them.
struct PagamentoLido : LinhaComPesquisas<PagamentoLido> {
    TabelaPorChave::Registro ficha; // EMPRESA, ORGAO || UNIDADE, CODLO
    TabelaPorChave::Registro conta; // BALCO_TCE

    const TabelaPorChave::Valor *pesquisado(int i) const
    {
        switch (i) {
        case P_EMPRESA: return &ficha[0];
        case P_CODLO: return &ficha[1];
        case P_CREDITO: return &conta[0];
        default: return nullptr;
        }
    }
    static int propria(int i)
    {
        static constexpr std::array<int, P_CODIGO + 1> colunas = {
            -1, R_NEMPG, R_ORDPGSEQ, R_NUMLIQ, R_DATAE, R_DTLAN, R_VALOR, R_PRODU, -1, -1, -1, R_ANO_RESTO,
            R_DEBITO, R_CODIGO};
        return colunas[std::size_t(i)];
    }
};

// The three movement files read their rows in commitment-number order and
// write each number's rows together: a row's number is in column
// `colunaNumero`, `le` fills an item from the row once the previous number
// is written (a finding made while building its line names the record it
// will be) and answers false for a row the file does not take (one its
// looked-up tables do not match, as a join would leave it out), `escreve`
// takes one number's items. A plan that lost the order would mix numbers in
// the file, so the run stops with `foraDeOrdem`.
template <typename Item, typename Le, typename Escreve>
void porNumero(db::Conexao &db, const db::Sql &consulta, int colunaNumero, const QString &foraDeOrdem, Le le,
               Escreve escreve)
{
    std::vector<Item> doNumero;
    qint64 numero = 0;
    db.percorre(consulta, [&](const db::LinhaTipada &r) {
        const qint64 n = r.inteiro(colunaNumero);
        if (!doNumero.empty() && n != numero) {
            if (n < numero)
                throw ErroAplicacao(foraDeOrdem);
            escreve(numero, doNumero);
            doNumero.clear();
        }
        Item item;
        if (!le(r, item))
            return;
        numero = n;
        doNumero.push_back(std::move(item));
    });
    if (!doNumero.empty())
        escreve(numero, doNumero);
}

} // namespace

bool NumeraPorEntidade(const QString &municipio)
{
    const QString m = municipio.trimmed();
    return m == QLatin1String("REDIRADO") || m == QLatin1String("DAZIREREZO") || m == QLatin1String("DOVOROV EVIRUDIR");
}

NumeroEmpenho NumeroEmpenhoPAD(const QString &municipio, const QString &ano, qint64 empresa, qint64 nempg)
{
    const QString inicio = QStringLiteral("000") + Codigo(ano, 4);
    if (!NumeraPorEntidade(municipio))
        return {inicio + Codigo(nempg, 6), true};
    const QString entidade = QString::number(empresa);
    const QString numero = Codigo(nempg, 5);
    const bool cabe = entidade.size() == 1 && QString::number(nempg).size() <= 5;
    // The extra digits would shift every later column; the rightmost six keep the line's layout.
    return {inicio + (cabe ? entidade + numero : Codigo(entidade + numero, 6)), cabe};
}

QString AnoEmpenho(const QString &anoResto, const QDate &data)
{
    if (presente(anoResto))
        return anoResto.trimmed();
    return data.isValid() ? QString::number(data.year()) : QString();
}

QString ModalidadeLicitacao(std::optional<qint64> especie, const QString &licit)
{
    static const std::array<const char *, 22> codigos = {"CHP", "CNC", "CNS", "CNV", "CPC", "LEI", "MAI", "PRE",
                                                         "PRP", "PRD", "PRI", "RDC", "RPO", "RIN", "TMP", "CPP",
                                                         "LEE", "RDE", "EST", "ESE", "PDE", "DPV"};
    if (especie) {
        if (*especie >= 1 && *especie <= 22)
            return QString::fromLatin1(codigos[static_cast<std::size_t>(*especie - 1)]);
        return QStringLiteral("NSA");
    }
    return licit.trimmed() == QLatin1String("DISPENSA (ART. 24)") ? QStringLiteral("DPV") : QStringLiteral("NSA");
}

QString ClassificacaoRubrica(const QString &rubrica)
{
    if (rubrica.startsWith(QLatin1String("3190"))) {
        if (rubrica.left(8) == QLatin1String("31900415") || rubrica.left(6) == QLatin1String("319013"))
            return QStringLiteral("O");
        if (rubrica.left(6) == QLatin1String("319094"))
            return QStringLiteral("I");
        return QStringLiteral("F");
    }
    if (rubrica.startsWith(QLatin1String("3390"))) {
        if (rubrica.left(8) == QLatin1String("33903972") || rubrica.left(8) == QLatin1String("33903941") ||
            rubrica.left(6) == QLatin1String("339014"))
            return QStringLiteral("I");
        return QStringLiteral("X");
    }
    return rubrica.mid(4, 2) == QLatin1String("13") ? QStringLiteral("O") : QStringLiteral("X");
}

db::Sql ConsultaEMPENHO(const ContextoPAD &ctx, bool comPlano)
{
    // The commitment key is selected (and not written) so that two equal
    // movements of one commitment stay two lines. Every movement carries the
    // description of the commitment itself, of the same year: the movement
    // of least key among those of its number, budget line and year (a
    // remaining payable may share its number and line with one of this
    // year). So every movement comes, ENTRA telling those that are written
    // when their budget line is of the scope and their creditor exists, and
    // the program takes the description from the number's movements
    // (EMPENHO). The movements come in the order of the commitment numbers,
    // with no sort of the year's rows by the server (its memory would grow
    // with the year): with the plan the index of the numbers is walked;
    // without it the server sorts only the keys and numbers, each row joined
    // after the sort. The budget lines, creditors, procurements and
    // agreements are small tables the program reads once and looks up by
    // FICHA, CODIF, NUMLIC and CONVENIO.
    return QStringLiteral(
               "SELECT A.PKEMP, A.NEMPG, A.DATAE, A.VADEM, A.CODIF, A.ANO_RESTO, A.CODLO_ANT, A.CFPRO_ANT, "
               "A.CATEC_ANT, A.DESDOBRO, A.SUBDESDOBRO, A.VINGRUPO, A.VINCODIGO, A.FRC, A.FONRO, A.CPECULIAR, "
               "A.CONTRATO, A.LICIT, A.PRODU, A.FICHA, "
               "CASE WHEN (A.VADEM <> 0.00) AND ") +
           SemReforco(QStringLiteral("A")) +
           db::Sql(QStringLiteral(" AND (A.DATAE <= ?) THEN 1 ELSE 0 END AS ENTRA, A.NUMLIC, A.CONVENIO "),
                   {ctx.DtFim}) +
           despesasPorNumero(QStringLiteral("A"), comPlano) +
           (comPlano ? QStringLiteral(" PLAN (A ORDER IX_DESPES_NEMPG_FICHA) ORDER BY A.NEMPG") : QString());
}

// `posDescricao`, when given, receives where the description's field starts.
template <class Linha>
QString linhaEMPENHO(const ContextoPAD &ctx, const Linha &r, bool *numeroCabe, qsizetype *posDescricao = nullptr)
{
    const QString codloAnt = r.texto(E_CODLO_ANT);
    const bool temCodlo = presente(codloAnt);
    const QString cfproAnt = r.texto(E_CFPRO_ANT);
    const bool temCfpro = presente(cfproAnt);
    const QString catecAnt = r.texto(E_CATEC_ANT);
    const bool temCatec = presente(catecAnt);

    QString sub = r.texto(E_SUBDESDOBRO);
    sub.remove(QLatin1Char('.'));
    if (!presente(sub))
        sub = QStringLiteral("000000");
    const QString rubrica = (temCatec ? trecho(catecAnt, 1, 1) : r.texto(E_CATEGORIA)) +
                            (temCatec ? trecho(catecAnt, 3, 1) : r.texto(E_GRUPO)) +
                            (temCatec ? trecho(catecAnt, 5, 2) : r.texto(E_MODALIDADE)) +
                            (temCatec ? trecho(catecAnt, 8, 2) : r.texto(E_ELEMENTO)) +
                            (temCatec ? trecho(catecAnt, 11, 2) : r.texto(E_DESDOBRO)) + sub.trimmed();

    QString recurso;
    if (ctx.parametros.FormaRecurso == FormaDoRecurso::Vinculo)
        recurso = r.texto(E_VINGRUPO).mid(2, 1) + r.texto(E_VINCODIGO);
    else
        recurso = presente(r.texto(E_FRC)) ? r.texto(E_FRC) : r.texto(E_FONCODIGO);

    const QString ano = AnoEmpenho(r.texto(E_ANO_RESTO), r.data(E_DATAE));
    const NumeroEmpenho numero =
        NumeroEmpenhoPAD(ctx.parametros.Municipio, ano, r.inteiro(E_EMPRESA), r.inteiro(E_NEMPG));
    if (numeroCabe)
        *numeroCabe = numero.cabe;

    const QString peculiar = presente(r.texto(E_CPECULIAR)) ? r.texto(E_CPECULIAR) : QStringLiteral("000");
    const QString registroPreco = presente(r.texto(E_REGISTROPRECO)) ? r.texto(E_REGISTROPRECO) : QStringLiteral("N");
    const QString legislacao = presente(r.texto(E_CONTRATO))          ? QStringLiteral("01")
                               : presente(r.texto(E_LEGISLACAONUM)) ? r.texto(E_LEGISLACAONUM)
                                                                   : QStringLiteral("00");
    const QString complemento = presente(r.texto(E_FONRO))         ? r.texto(E_FONRO)
                                : presente(r.texto(E_FONRO_FICHA)) ? r.texto(E_FONRO_FICHA)
                                                                  : QStringLiteral("0");
    const std::optional<qint64> especie =
        r.nulo(E_ESPECIETCE) ? std::nullopt : std::optional<qint64>(r.inteiro(E_ESPECIETCE));
    const Decimal vadem = r.decimal(E_VADEM);

    LinhaTextoPAD l(LayoutEMPENHO());
    l.codigo(temCodlo ? trecho(codloAnt, 3, 2) : r.texto(E_ORGAO))
        .codigo(temCodlo ? trecho(codloAnt, 5, 2) : r.texto(E_UNIDADE))
        .codigo(temCfpro ? trecho(cfproAnt, 1, 2) : r.texto(E_FUNCAO))
        .codigo(temCfpro ? trecho(cfproAnt, 4, 3) : r.texto(E_SUBFUNCAO))
        .codigo(temCfpro ? trecho(cfproAnt, 8, 4) : r.texto(E_PROGRAMA))
        .zeros()
        .codigo(temCfpro ? trecho(cfproAnt, 13, 4) : r.texto(E_PROJATIV))
        .codigo(QString(QLatin1Char('0') + rubrica.left(15)))
        .codigo(recurso)
        .zeros()
        .pronto(numero.numero)
        .data(r.data(E_DATAE))
        .valorComSinalSeparado(vadem)
        .codigo(r.inteiro(E_CODIF))
        .brancos()
        .codigo(peculiar)
        .brancos()
        .texto(registroPreco)
        .brancos()
        .codigo(r.texto(E_NUMPRO))
        .codigo(r.inteiro(E_ANO_LICITACAO))
        .texto(descricao(r.texto(E_PRODU)))
        .texto(ModalidadeLicitacao(especie, r.texto(E_LICIT)))
        .codigo(legislacao)
        .pronto(ClassificacaoRubrica(rubrica))
        .texto(u"X")
        .zeros()
        .codigo(complemento);
    if (posDescricao)
        *posDescricao = LayoutEMPENHO().campo(u"HISTORICO").inicio - 1;
    return l.linha();
}

namespace {

// What makes a liquidation (DESSUB A, of commitment P) a row of LIQUIDAC,
// besides its budget line (fichaDeLiquidacao) and its creditor: of the
// period (up to `fim`), not of a reinforcement, with an amount net of its
// annulment. `data` is how the liquidation's date is read. LIQUIDAC and the check for
// a liquidation with several invoices both take it, so that the check sees
// exactly the liquidations the file writes.
const QString kValorLiquidacao = QStringLiteral("CAST(A.VALOR - COALESCE(A.VALOR_ANULADO, 0) AS NUMERIC(15,2))");
db::Sql liquidacaoEntra(const QDate &fim, const QString &data)
{
    return db::Sql(QStringLiteral("(%1 <= ?) AND ").arg(data), {fim}) + SemReforco(QStringLiteral("P")) +
           QStringLiteral(" AND (") + kValorLiquidacao + QStringLiteral(" <> 0.00)");
}

// The budget lines whose liquidations LIQUIDAC writes: those of the scope,
// ordinary or of the extra-budgetary account 3211, over alias B. A budget
// line need not find its resource link (VINCODIGO): where resources go by
// source its link codes are null, and its liquidations are written all the same.
db::Sql fichaDeLiquidacao(const exportacao::FiltroEmpresa &filtro)
{
    return FichaDaDespesa(QStringLiteral("B"), ContasExtra::So3211) + filtro.sobre(QStringLiteral("B"));
}

} // namespace

db::Sql ConsultaLIQUIDAC(const ContextoPAD &ctx, bool comPlano)
{
    const QString temContrato = QStringLiteral("COALESCE(TRIM(P.CONTRATO), '') <> ''");
    const QString &valor = kValorLiquidacao;
    // One row per liquidation (net of its annulment) and invoice, in the
    // order of the commitment numbers, with no sort of the year's rows by
    // the server (its memory would grow with the year): the program orders
    // each number's few rows and sums the equal ones (LIQUIDAC). The budget
    // lines, creditors and contracts are small tables the program reads once
    // and looks up by FICHA, CODIF and the contract's code.
    return QStringLiteral(
               "SELECT P.FICHA, P.NEMPG, A.NUMSUB, A.DATAE, P.DATAE AS DATA_EMPENHO, A.PRODU, N.NOTA, N.SERIE, "
               "CASE WHEN COALESCE(N.NOTA, '0') <> '0' THEN 'S' ELSE 'N' END AS EXISTE_NOTA, ") +
            anoSql(QStringLiteral("P")) + QStringLiteral(" AS ANO, CASE WHEN ") + temContrato +
            QStringLiteral(" THEN 'S' WHEN COALESCE(SUBSTRING(COALESCE(NULLIF(TRIM(P.CATEC), ''), P.CATEC_ANT) "
                           "FROM 1 FOR 3), '') <> '3.1' THEN 'N' ELSE 'X' END AS EXISTECT, P.CONTRATO, CASE WHEN ") +
            temContrato + QStringLiteral(" THEN 1 ELSE 0 END AS TEM_CONTRATO, ") + valor +
            QStringLiteral(" AS VADEM, P.PKEMP, P.CODIF ") + despesasPorNumero(QStringLiteral("P"), comPlano) +
            QStringLiteral("INNER JOIN DESSUB A ON A.PKEMP = P.PKEMP "
                           "LEFT JOIN NOTA N ON N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB ") +
           // "+ 0": the dates' index would be read again for every
           // liquidation that the commitments' order brings.
           QStringLiteral("WHERE ") + liquidacaoEntra(ctx.DtFim, QStringLiteral("A.DATAE + 0")) +
           (comPlano ? QStringLiteral(" PLAN JOIN (JOIN (P ORDER IX_DESPES_NEMPG_FICHA, A INDEX (PK_DESSUB)), "
                                      "N INDEX (IX_NOTA_LIQ)) ORDER BY P.NEMPG")
                     : QString());
}

db::Sql ConsultaLiquidacoesComVariasNotas(const exportacao::FiltroEmpresa &filtro, const QDate &fim)
{
    // The joins stand for LIQUIDAC's lookups of the budget line and the
    // creditor: a liquidation the file leaves out is none of the check's.
    return QStringLiteral("SELECT P.NEMPG, A.PKEMP, A.NUMSUB, COUNT(*) AS QTD FROM DESSUB A "
                          "INNER JOIN DESPES P ON P.PKEMP = A.PKEMP "
                          "INNER JOIN DESDIS B ON B.FICHA = P.FICHA "
                          "INNER JOIN DESFOR C ON C.CODIF = P.CODIF "
                          "LEFT JOIN NOTA N ON N.PKEMP = A.PKEMP AND N.NUMSUB = A.NUMSUB WHERE ") +
           liquidacaoEntra(fim, QStringLiteral("A.DATAE")) + QStringLiteral(" AND ") + fichaDeLiquidacao(filtro) +
           QStringLiteral(" GROUP BY 1, 2, 3 HAVING COUNT(*) > 1 ORDER BY 1, 2, 3");
}

QString LinhaLIQUIDAC(const ContextoPAD &ctx, const LiquidacaoPAD &r, bool *numeroCabe)
{
    const NumeroEmpenho numero = NumeroEmpenhoPAD(ctx.parametros.Municipio, r.ANO, r.EMPRESA, r.NEMPG);
    if (numeroCabe)
        *numeroCabe = numero.cabe;

    LinhaTextoPAD l(LayoutLIQUIDAC());
    l.pronto(numero.numero)
        .codigo(r.NUMSUB)
        .data(r.DATAE)
        .valorComSinalSeparado(r.VAPAG)
        .brancos()
        .zeros()
        .texto(descricao(r.PRODU))
        .texto(r.EXISTECT)
        .codigo(r.NUMERO_TCE)
        .texto(r.NUMERO)
        .codigo(r.ANOC)
        .texto(r.EXISTE_NOTA)
        .codigo(r.NOTA)
        .texto(r.SERIE)
        .texto(r.TP_INSTRUMENTO);
    return l.linha();
}

db::Sql ConsultaPAGAMENT(const ContextoPAD &ctx, bool comPlano)
{
    // The payments come in the order of their commitment numbers with no
    // sort of their joined rows by the server (its memory would grow with
    // the year): with the plan, the index of the numbers is walked; without
    // it, the server sorts only the payment keys and numbers, and each row
    // is joined afterwards. The program orders each number's few rows. The
    // budget lines, accounts and units are small tables the program reads
    // once and looks up by FICHA, CONTA and CODLO (PAGAMENT).
    db::Sql origem =
        comPlano ? db::Sql(QStringLiteral("FROM RATEIO_PAGAMENTO A "))
                 : db::Sql(QStringLiteral("FROM (SELECT R.CODIGO FROM RATEIO_PAGAMENTO R WHERE R.DTLAN <= ? "
                                          "ORDER BY R.NEMPG) S "
                                          "INNER JOIN RATEIO_PAGAMENTO A ON A.CODIGO = S.CODIGO "),
                           {ctx.DtFim});
    db::Sql c = QStringLiteral(
                    "SELECT A.NEMPG, A.ORDPGSEQ, COALESCE(E.NUMLIQ, 1) AS NUMLIQ, B.DATAE, A.DTLAN, A.VALOR, "
                    "B.PRODU, B.ANO_RESTO, CASE WHEN SUBSTRING(COALESCE(B.BALCO_CREDITO, '0') FROM 1 FOR 1) = '2' "
                    "THEN B.BALCO_CREDITO ELSE '213110100' END AS DEBITO, A.CODIGO, B.FICHA, A.CONTA, "
                    "NULLIF(TRIM(B.CODLO_ANT), '') AS CODLO_ANT ") +
                origem +
                QStringLiteral("INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                               "LEFT JOIN DESSUB E ON E.PKEMP = A.PKEMP AND E.NUMSUB = A.NUMSUB ") +
                db::Sql(QStringLiteral("WHERE (A.DTLAN <= ?) AND "), {ctx.DtFim}) + SemReforco(QStringLiteral("B")) +
                QStringLiteral(" AND (B.VADEM <> 0.00)");
    if (comPlano)
        c += QStringLiteral(" PLAN JOIN (JOIN (A ORDER IX_RATEIO_NEMPG, B INDEX (PK_DESPES)), E INDEX (PK_DESSUB)) "
                            "ORDER BY A.NEMPG");
    return c;
}

template <class Linha>
QString linhaPAGAMENT(const ContextoPAD &ctx, const Linha &r, bool *numeroCabe)
{
    const QString ano = AnoEmpenho(r.texto(P_ANO_RESTO), r.data(P_DATAE));
    const NumeroEmpenho numero =
        NumeroEmpenhoPAD(ctx.parametros.Municipio, ano, r.inteiro(P_EMPRESA), r.inteiro(P_NEMPG));
    if (numeroCabe)
        *numeroCabe = numero.cabe;
    const Decimal valor = r.decimal(P_VALOR);
    const QString codlo = r.texto(P_CODLO);

    LinhaTextoPAD l(LayoutPAGAMENT());
    l.pronto(numero.numero)
        .codigo(r.inteiro(P_ORDPGSEQ))
        .data(r.data(P_DTLAN))
        .valorComSinalSeparado(valor)
        .brancos()
        .brancos()
        .codigo(r.texto(P_DEBITO))
        .codigo(codlo)
        .codigo(r.texto(P_CREDITO))
        .codigo(codlo)
        .texto(descricao(r.texto(P_PRODU)))
        .codigo(r.inteiro(P_NUMLIQ));
    return l.linha();
}

QString LinhaEMPENHO(const ContextoPAD &ctx, const db::Registro &r) { return linhaEMPENHO(ctx, r, nullptr); }

QString LinhaPAGAMENT(const ContextoPAD &ctx, const db::Registro &r) { return linhaPAGAMENT(ctx, r, nullptr); }

void EMPENHO(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("EMPENHO.txt"), QStringLiteral("1.1. EMPENHO "));
    // The movements of one commitment number; those the file takes have
    // their line, written with their own description until the number's
    // movements tell which is the commitment's.
    struct Movimento {
        qint64 PKEMP = 0, EMPRESA = 0, FICHA = 0;
        QString ano, PRODU, linha;
        qsizetype posDescricao = 0;
        bool entra = false, cabe = true;
    };
    // As the database compares the years: blanks around them do not count.
    auto semBrancos = [](const QString &s) {
        qsizetype i = 0, f = s.size();
        while (i < f && s[i] == QLatin1Char(' '))
            ++i;
        while (f > i && s[f - 1] == QLatin1Char(' '))
            --f;
        return s.mid(i, f - i);
    };
    auto escreve = [&](qint64 numero, std::vector<Movimento> &doNumero) {
        std::sort(doNumero.begin(), doNumero.end(),
                  [](const Movimento &x, const Movimento &y) { return x.PKEMP < y.PKEMP; });
        for (const Movimento &m : doNumero) {
            if (!m.entra)
                continue;
            // The description of the least key of the same budget line and year.
            const Movimento &dono = *std::find_if(doNumero.begin(), doNumero.end(), [&](const Movimento &o) {
                return o.FICHA == m.FICHA && o.ano == m.ano;
            });
            QString linha = m.linha;
            if (dono.PKEMP != m.PKEMP)
                linha.replace(m.posDescricao, 400, Texto(descricao(dono.PRODU), 400));
            // The year sits after the "000" of the number.
            if (!m.cabe)
                numeroNaoCabe(a, QStringLiteral("EMPENHO"), m.EMPRESA, linha.mid(44 + 3, 4), numero);
            a.registro(linha);
        }
    };
    db::Conexao &db = exp.db();
    const TabelaPorChave fichas =
        fichasDaDespesa(db, ctx, ContasExtra::Com3212, kColunasFichaEMPENHO, {1});
    const TabelaPorChave credores = tabelaCredores(db);
    const TabelaPorChave licitacoes(db,
                                    QStringLiteral("SELECT D.NLICITACAO, D.ESPECIETCE, E.REGISTROPRECO, E.NUMPRO, "
                                                   "E.ANO FROM CADLICITACAO D LEFT JOIN CADLIC E ON E.NUMLIC = D.NUMLIC"),
                                    {1, 4});
    const TabelaPorChave convenios(db, QStringLiteral("SELECT CNV.CONVENIO, CNV.LEGISLACAONUM FROM CADCONV CNV"));
    const auto le = [&](const db::LinhaTipada &r, Movimento &m) {
        const MovimentoEMPENHO mov{{r}, fichas.acha(r, D_FICHA), licitacoes.acha(r, D_NUMLIC),
                                   convenios.acha(r, D_CONVENIO)};
        if (!mov.ficha)
            return false;
        m.PKEMP = mov.inteiro(E_PKEMP);
        m.EMPRESA = mov.inteiro(E_EMPRESA);
        m.FICHA = mov.inteiro(E_FICHA);
        m.ano = semBrancos(mov.texto(E_ANO_RESTO));
        m.PRODU = mov.texto(E_PRODU);
        m.entra = mov.inteiro(E_ENTRA) == 1 && credores.acha(r, E_CODIF);
        if (m.entra)
            m.linha = linhaEMPENHO(ctx, mov, &m.cabe, &m.posDescricao);
        return true;
    };
    porNumero<Movimento>(db, comPlanoSePuder(db, ConsultaEMPENHO, ctx), E_NEMPG,
                         QStringLiteral("Os empenhos não vieram na ordem dos seus números."), le, escreve);
    a.fecha();
}

void LIQUIDAC(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("LIQUIDAC.txt"), QStringLiteral("1.2. LIQUIDAÇÃO "));
    LinhasPorEntidade saida(ctx, a, QStringLiteral("LIQUIDAC"));
    auto escreveLinha = [&](const RowLiquidacao &g) {
        bool cabe = true;
        const QString texto = LinhaLIQUIDAC(ctx, g.l, &cabe);
        saida.linha(g.l.EMPRESA, g.l.NEMPG, texto, cabe);
    };

    // The rows that agree on every column but the description come one after
    // another; among them, those of equal description are one line with the
    // sum of their amounts.
    std::vector<RowLiquidacao> grupo;
    auto fechaGrupo = [&] {
        // As the database would group them: by description, null first.
        if (grupo.size() > 1)
            std::stable_sort(grupo.begin(), grupo.end(), [](const RowLiquidacao &x, const RowLiquidacao &y) {
                if (x.nulo[L_PRODU] || y.nulo[L_PRODU])
                    return x.nulo[L_PRODU] && !y.nulo[L_PRODU];
                return comparaComoSql(x.l.PRODU, y.l.PRODU) < 0;
            });
        for (const RowLiquidacao &g : grupo)
            escreveLinha(g);
        grupo.clear();
    };
    // The rows of one commitment number, put in the file's order.
    auto escreveNumero = [&](qint64, std::vector<RowLiquidacao> &doNumero) {
        std::sort(doNumero.begin(), doNumero.end(),
                  [](const RowLiquidacao &x, const RowLiquidacao &y) { return antes(x, y); });
        for (const RowLiquidacao &lida : doNumero) {
            if (!grupo.empty() && !grupo.front().mesmaChave(lida))
                fechaGrupo();
            auto igual = std::find_if(grupo.begin(), grupo.end(),
                                      [&](const RowLiquidacao &g) { return g.mesmaDescricao(lida); });
            if (igual != grupo.end())
                igual->l.VAPAG += lida.l.VAPAG;
            else
                grupo.push_back(lida);
        }
        fechaGrupo();
    };
    db::Conexao &db = exp.db();
    const TabelaPorChave fichas(db,
                                QStringLiteral("SELECT B.FICHA, B.EMPRESA FROM DESDIS B WHERE ") +
                                    fichaDeLiquidacao(ctx.FILTRO_EMPRESA),
                                {1});
    const TabelaPorChave credores = tabelaCredores(db);
    const Contratos contratos(db, ctx.parametros);
    porNumero<RowLiquidacao>(
        db, comPlanoSePuder(db, ConsultaLIQUIDAC, ctx), L_NEMPG,
        QStringLiteral("As liquidações não vieram na ordem dos números de empenho."),
        [&](const db::LinhaTipada &r, RowLiquidacao &lida) {
            const TabelaPorChave::Registro ficha = fichas.acha(r, Q_FICHA);
            if (!ficha || !credores.acha(r, Q_CODIF))
                return false;
            lida.le(r, ficha[0].inteiro(), contratos.acha(r, Q_CONTRATO));
            return true;
        },
        escreveNumero);

    saida.fecha();
    a.fecha();
}

void PAGAMENT(const ContextoPAD &ctx, ServicosPAD &exp)
{
    ArquivoPAD a = exp.abreArquivo(ctx, QStringLiteral("PAGAMENT.txt"), QStringLiteral("1.3. PAGAMENTO "));
    LinhasPorEntidade saida(ctx, a, QStringLiteral("PAGAMENT"));
    // The lines of one commitment number, written by entity, liquidation
    // number, payment order, date and the payment's key.
    struct Pagamento {
        qint64 EMPRESA = 0, NUMLIQ = 0, ORDPGSEQ = 0;
        QDate DTLAN;
        qint64 CODIGO = 0;
        QString linha;
        bool cabe = true;
        auto chave() const { return std::tie(EMPRESA, NUMLIQ, ORDPGSEQ, DTLAN, CODIGO); }
    };
    auto escreve = [&](qint64 numero, std::vector<Pagamento> &doNumero) {
        std::sort(doNumero.begin(), doNumero.end(),
                  [](const Pagamento &x, const Pagamento &y) { return x.chave() < y.chave(); });
        for (const Pagamento &p : doNumero)
            saida.linha(p.EMPRESA, numero, p.linha, p.cabe);
    };
    db::Conexao &db = exp.db();
    const TabelaPorChave fichas = fichasDaDespesa(db, ctx, ContasExtra::Com3212,
                                                  QStringLiteral("B.EMPRESA, B.ORGAO || B.UNIDADE, B.CODLO"), {1});
    const TabelaPorChave contas(db, QStringLiteral("SELECT D.CONTA, D.BALCO_TCE FROM DESCON D"));
    // The chamber's units (court code "02") send their own payments; a unit
    // without a court code, or a code no unit has, is not one of them and stays.
    std::vector<QString> daCamara;
    if (ctx.TIPO_ENTIDADE == 1)
        db.percorre(QStringLiteral("SELECT T.CODLO FROM TABUNIDADE T WHERE T.CODTCE = '02'"),
                    [&](const db::LinhaTipada &r) { daCamara.push_back(r.texto(0)); });
    const auto le = [&](const db::LinhaTipada &r, Pagamento &p) {
        const TabelaPorChave::Registro ficha = fichas.acha(r, R_FICHA), conta = contas.acha(r, R_CONTA);
        if (!ficha || !conta)
            return false;
        if (!daCamara.empty()) {
            const QString codlo = r.nulo(R_CODLO_ANT) ? ficha[2].texto() : r.texto(R_CODLO_ANT);
            const bool nula = r.nulo(R_CODLO_ANT) && ficha[2].nulo();
            if (!nula && std::any_of(daCamara.begin(), daCamara.end(),
                                     [&](const QString &u) { return igualComoSql(u, codlo); }))
                return false;
        }
        const PagamentoLido pagamento{{r}, ficha, conta};
        p.EMPRESA = pagamento.inteiro(P_EMPRESA);
        p.NUMLIQ = pagamento.inteiro(P_NUMLIQ);
        p.ORDPGSEQ = pagamento.inteiro(P_ORDPGSEQ);
        p.DTLAN = pagamento.data(P_DTLAN);
        p.CODIGO = pagamento.inteiro(P_CODIGO);
        p.linha = linhaPAGAMENT(ctx, pagamento, &p.cabe);
        return true;
    };
    porNumero<Pagamento>(db, comPlanoSePuder(db, ConsultaPAGAMENT, ctx), R_NEMPG,
                         QStringLiteral("Os pagamentos não vieram na ordem dos números de empenho."), le, escreve);
    saida.fecha();
    a.fecha();
}

} // namespace qorva::pad
