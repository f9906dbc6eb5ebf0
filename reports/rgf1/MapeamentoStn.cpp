/*
 * Lets commitments be given a national element code and stores those codes. abre loads the
 * elements and the commitments that one shared condition selects, and must run first;
 * escolheElemento then narrows the view to one element, and vaiPara sets a position within it.
 * Edits go through that position and change only the loaded rows, until SALVA_BANCO writes the
 * changed ones back in one transaction. Positions count within the sorted view, not the loaded
 * list, so they mean something only for the element chosen.
 */
#include "MapeamentoStn.h"

#include "CondicaoSql.h"
#include "DestinoMensagens.h"
#include "funcoes.h"

#include <QStringList>

#include <algorithm>

namespace qorva::rgf1 {

namespace {

// The sub-elements the national annex knows, per element, in the order
// listed (92 names 13 and 59 twice; a one-digit entry stands for every
// sub-element beginning with it).
struct Excluidos {
    const char *elemento;
    std::vector<QString> subelementos;
};
// clang-format off
const std::vector<Excluidos> &excluidos()
{
    static const std::vector<Excluidos> v = {
        {"05", {"01", "03", "04", "09", "10", "98", "99", "05", "06", "07", "08"}},
        {"91", {"01", "02", "08", "09", "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "23", "24",
                "25", "26", "27", "28", "29", "3", "5", "97", "99"}},
        {"92", {"01", "03", "05", "07", "11", "12", "13", "16", "17", "59", "91", "92", "94", "96", "98", "99", "13",
                "59"}},
        {"94", {"01", "02", "03", "04", "06", "13", "14", "15", "98", "99"}},
    };
    return v;
}
// clang-format on

} // namespace

// Element 05 gives the pattern 3.1.__.05% and its sub-element 01 gives 3.1.__.05.01%; in LIKE each
// underscore stands for exactly one character. Both queries below use this text, so elements and
// commitments are drawn by the same rule.
QString MapeamentoStn::CondicaoMapeamento()
{
    std::vector<QString> elementos, exceto;
    for (const Excluidos &e : excluidos()) {
        const QString el = QLatin1String(e.elemento);
        elementos.push_back(QStringLiteral("3.1.__.") + el + QLatin1Char('%'));
        for (const QString &sub : e.subelementos)
            exceto.push_back(QStringLiteral("3.1.__.") + el + QLatin1Char('.') + sub + QLatin1Char('%'));
    }
    anexo::Aliases a;
    a.empenho = QStringLiteral("DESPES");
    return anexo::Renderiza(anexo::Ou(anexo::Like(anexo::Papel::Elemento, elementos, exceto)), a);
}

db::Sql MapeamentoStn::sqlEmpenhosSTN()
{
    // DESCRICAO is only an empty placeholder here; abre fills it from the definitions database.
    // The order by PKEMP is what visao falls back on when commitment numbers tie.
    return QStringList{QStringLiteral("SELECT DESPES.PKEMP, DESPES.NEMPG,  cast ('' as varchar(250)) AS "
                                      "DESCRICAO,DESPES.VADEM, DESPES.CATEC_STN, DESPES.CATEC"),
                       QStringLiteral("FROM DESPES"), QStringLiteral("WHERE"), CondicaoMapeamento(),
                       QStringLiteral("AND DESPES.VADEM > 0"), QStringLiteral("order by 1")}
        .join(QLatin1Char('\n'));
}

db::Sql MapeamentoStn::sqlEmpenhos()
{
    // A FICHA with several DESDIS rows would repeat the element; DISTINCT folds the repeats. The
    // inner joins drop an element without a TABCATEC row, so its commitments may be loaded but
    // cannot be chosen.
    return QStringList{QStringLiteral("SELECT DISTINCT DESPES.CATEC, TABCATEC.NOME AS TITCO"), QStringLiteral("FROM DESPES"),
                       QStringLiteral("INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA"),
                       QStringLiteral("INNER JOIN TABCATEC ON TABCATEC.CATEC = DESPES.CATEC"), QStringLiteral("WHERE"),
                       CondicaoMapeamento(), QStringLiteral("AND DESPES.VADEM > 0"), QStringLiteral("order by 1")}
        .join(QLatin1Char('\n'));
}

// The trailing % makes this a prefix search, and the lowest matching CATEC wins.
db::Sql MapeamentoStn::sqlDescricao(int ano, const QString &catecStn)
{
    // The typed element is bound, never pasted: a quote in it finds nothing.
    return db::Sql(QStringLiteral("select first 1 TABCATEC.DESCRICAO from TABCATEC where TABCATEC.UF = 'ZZ' and "
                                  "TABCATEC.ANO = ? and TABCATEC.CATEC LIKE ? order by TABCATEC.CATEC"),
                   {QString::number(ano), TiraPonto(catecStn) + QLatin1Char('%')});
}

MapeamentoStn::MapeamentoStn(db::Conexao &conexao, ConexaoDefinicoes definicoes, int ano)
    : conexao_(conexao), definicoes_(std::move(definicoes)), ano_(ano)
{
}

// Everything is read into local lists first, so a query that throws leaves the previous lists and
// selection untouched.
void MapeamentoStn::abre()
{
    std::vector<ElementoStn> elementos;
    for (const db::Registro &r : conexao_.consulta(sqlEmpenhos()))
        elementos.push_back({r.texto(0).trimmed(), r.texto(1)});
    std::vector<EmpenhoStn> empenhos;
    for (const db::Registro &r : conexao_.consulta(sqlEmpenhosSTN())) {
        EmpenhoStn e;
        e.PKEMP = r.inteiro(QStringLiteral("PKEMP"));
        e.NEMPG = r.inteiro(QStringLiteral("NEMPG"));
        e.VADEM = r.decimal(QStringLiteral("VADEM"));
        e.CATEC_STN = r.nulo(QStringLiteral("CATEC_STN")) ? QString() : r.texto(QStringLiteral("CATEC_STN")).trimmed();
        e.catecStnGravado = e.CATEC_STN;
        e.CATEC = r.texto(QStringLiteral("CATEC")).trimmed();
        empenhos.push_back(std::move(e));
    }
    // The titles of the national elements: one lookup per mapped commitment
    // in the definitions database, the same statement with another value.
    const bool temMapeado =
        std::any_of(empenhos.begin(), empenhos.end(), [](const EmpenhoStn &e) { return !e.CATEC_STN.isEmpty(); });
    // The definitions connection is asked for only when some commitment is mapped, so a load
    // without mappings does not need it.
    if (temMapeado) {
        db::Conexao &definicoes = definicoes_();
        for (EmpenhoStn &e : empenhos) {
            if (e.CATEC_STN.isEmpty())
                continue;
            const auto r = definicoes.primeiro(sqlDescricao(ano_, e.CATEC_STN));
            e.DESCRICAO = r && !r->nulo(0) ? r->texto(0) : QString();
        }
    }
    elementos_ = std::move(elementos);
    empenhos_ = std::move(empenhos);
    escolhido_.clear();
    atual_ = 0;
    if (!elementos_.empty())
        escolheElemento(elementos_.front().CATEC);
}

bool MapeamentoStn::escolheElemento(const QString &catec)
{
    const QString c = catec.trimmed();
    const bool listado =
        std::any_of(elementos_.begin(), elementos_.end(), [&](const ElementoStn &e) { return e.CATEC == c; });
    // An element not listed leaves the current choice and position as they were.
    if (!listado)
        return false;
    escolhido_ = c;
    atual_ = 0;
    return true;
}

// Rebuilt on each call as indices into empenhos_, so the editing methods reach the loaded rows
// themselves and a new choice takes effect at once.
std::vector<std::size_t> MapeamentoStn::visao() const
{
    std::vector<std::size_t> v;
    if (escolhido_.isEmpty())
        return v;
    for (std::size_t i = 0; i < empenhos_.size(); ++i)
        if (empenhos_[i].CATEC == escolhido_)
            v.push_back(i);
    std::stable_sort(v.begin(), v.end(),
                     [this](std::size_t a, std::size_t b) { return empenhos_[a].NEMPG < empenhos_[b].NEMPG; });
    return v;
}

// The pointers reach into empenhos_ and go stale when abre replaces that list.
std::vector<const EmpenhoStn *> MapeamentoStn::cdsEmpenhosSTN() const
{
    std::vector<const EmpenhoStn *> v;
    for (std::size_t i : visao())
        v.push_back(&empenhos_[i]);
    return v;
}

bool MapeamentoStn::vaiPara(int posicao)
{
    if (posicao < 0 || static_cast<std::size_t>(posicao) >= visao().size())
        return false;
    atual_ = posicao;
    return true;
}

const EmpenhoStn *MapeamentoStn::atual() const
{
    const auto v = visao();
    return static_cast<std::size_t>(atual_) < v.size() ? &empenhos_[v[static_cast<std::size_t>(atual_)]] : nullptr;
}

// Touches memory only, and leaves DESCRICAO as it was.
void MapeamentoStn::defineCatecStn(const QString &catecStn)
{
    const auto v = visao();
    if (static_cast<std::size_t>(atual_) < v.size())
        empenhos_[v[static_cast<std::size_t>(atual_)]].CATEC_STN = catecStn.trimmed();
}

// Spreads the current commitment's code, even an empty one, and the given description over the
// whole view: with the third of five current, all five take its code. The position then returns to
// the first.
void MapeamentoStn::PREENCHER_CATEC_STN(const QString &DESCRICAO)
{
    const EmpenhoStn *a = atual();
    if (!a)
        return;
    const QString catecStn = a->CATEC_STN;
    for (std::size_t i : visao()) {
        empenhos_[i].CATEC_STN = catecStn;
        empenhos_[i].DESCRICAO = DESCRICAO;
    }
    atual_ = 0;
}

// All or nothing, and across every element rather than just the chosen view: the first failed
// update stops the loop and the earlier ones are undone.
bool MapeamentoStn::SALVA_BANCO()
{
    db::Conexao &db = conexao_;
    bool falhou = false;
    {
        // The enclosing block ends the transaction's life before the message is shown.
        db::Transacao tx(db);
        for (const EmpenhoStn &e : empenhos_) {
            if (!e.alterado())
                continue;
            try {
                // Found by its key; a commitment gone meanwhile fails the save.
                const long long n =
                    db.executa(db::Sql(QStringLiteral("UPDATE DESPES SET CATEC_STN = ? WHERE PKEMP = ?"),
                                       {e.CATEC_STN.isEmpty() ? db::Valor(db::Nulo{}) : db::Valor(e.CATEC_STN), e.PKEMP}));
                if (n != 1)
                    falhou = true;
            } catch (const db::ErroBanco &) {
                falhou = true;
            }
            if (falhou)
                break;
        }
        if (falhou) {
            tx.desfaz();
        } else {
            // The remembered codes move forward only after the commit, so a failed save still has
            // the previously stored ones to compare with.
            tx.confirma();
            for (EmpenhoStn &e : empenhos_)
                e.catecStnGravado = e.CATEC_STN;
        }
    }
    MostraMensagem(falhou ? QStringLiteral("Erro ao tentar salvar!") : QStringLiteral("Salvo com sucesso!"),
                   TipoMensagem::Informacao, BotaoMensagem::Ok);
    return !falhou;
}

} // namespace qorva::rgf1
