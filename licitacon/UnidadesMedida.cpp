/*
 * Keeps the unit-of-measure rows of CADUNIMEDIDA in memory while the court's code of each is
 * edited, and writes the changed codes back. A load fills the list with two copies of each code,
 * the edited one and the stored one; edits touch only the first, and the difference between them
 * decides what is checked and updated. Saving checks the changed codes against the fixed table
 * below, updates the rows in one transaction and then makes the copies equal again. Loading again
 * discards edits not yet saved.
 */
#include "UnidadesMedida.h"

namespace qorva::licitacon {

namespace {

// The court's unit codes, in the order of its list.
const struct {
    // The descriptions hold accented letters and are decoded as UTF-8; the codes are plain ASCII,
    // so a Latin-1 comparison is enough for them.
    const char *sigla, *descricao;
} kCodigosTce[] = {
    {"ADES", "adesivo"},
    {"AMP", "ampola"},
    {"ANO", "ano"},
    {"BAND", "bandeja"},
    {"BAST", "bastão"},
    {"BG", "bisnaga"},
    {"BL", "bloco"},
    {"BLD", "balde"},
    {"BLI", "blister"},
    {"BLS", "bolsa"},
    {"BOB", "bobina"},
    {"BOMB", "bombona"},
    {"BOT", "botijão"},
    {"BRR", "barra"},
    {"CAP", "cápsula"},
    {"CARR", "carretel"},
    {"CART", "cartela"},
    {"CENTO", "cento"},
    {"CH", "chapa"},
    {"CHI", "chip"},
    {"CHP", "chapa (peça)"},
    {"CIL", "cilindro"},
    {"CJ", "conjunto"},
    {"CM", "centímetro"},
    {"CMCOL", "centímetro por coluna"},
    {"CN", "cone"},
    {"COL", "coleção"},
    {"COM", "comprimido"},
    {"CR", "cartucho"},
    {"CRG", "carga"},
    {"CX", "caixa"},
    {"DIA", "dia"},
    {"DOSE", "dose"},
    {"DRG", "drágea"},
    {"DZ", "dúzia"},
    {"EIXO", "eixo"},
    {"EMB", "embalagem"},
    {"ENV", "envelope"},
    {"ES", "estojo"},
    {"FA", "frasco-ampola"},
    {"FD", "fardo"},
    {"FITA", "fita"},
    {"FL", "folha"},
    {"FLAC", "flaconete"},
    {"FR", "frasco"},
    {"FX", "feixe"},
    {"FXMES", "franquia por mês"},
    {"G", "grama"},
    {"GAL", "galão"},
    {"GFA", "garrafa"},
    {"H", "hora"},
    {"HA", "hectare"},
    {"JG", "jogo"},
    {"KCAL", "quilocaloria"},
    {"KG", "quilograma"},
    {"KIT", "kit"},
    {"KM", "quilômetro"},
    {"KM2", "quilômetro quadrado"},
    {"KMROD", "quilômetro rodado"},
    {"KWH", "quilowatt-hora"},
    {"KWP", "quilowatt-pico"},
    {"L", "litro"},
    {"LB", "libra"},
    {"LDIL", "litro diluído"},
    {"LT", "lata"},
    {"M", "metro"},
    {"M2", "metro quadrado"},
    {"M2MES", "metro quadrado por mês"},
    {"M3", "metro cúbico"},
    {"M3XKM", "metro cúbico por quilômetro"},
    {"MB", "megabyte"},
    {"MC", "maço"},
    {"MD", "medida"},
    {"MES", "mês"},
    {"MG", "miligrama"},
    {"MIL", "milheiro"},
    {"MIN", "minuto"},
    {"ML", "mililitro"},
    {"MOL", "molho"},
    {"MWH", "megawatt-hora"},
    {"MXMES", "metro por mês"},
    {"NOV", "novelo"},
    {"PAC", "pacote"},
    {"PAR", "par"},
    {"PAS", "pastilha"},
    {"PC", "peça"},
    {"PF", "pé"},
    {"PG", "página"},
    {"POS", "posto"},
    {"POT", "pote"},
    {"PT", "ponto"},
    {"RD", "rede"},
    {"REF", "refil"},
    {"RL", "rolo"},
    {"RLT", "relatório"},
    {"RM", "resma"},
    {"SC", "saco"},
    {"SCH", "sachê"},
    {"SECAO", "seção"},
    {"SEM", "semestre"},
    {"SEMAN", "semana"},
    {"SER", "serviço"},
    {"SUP", "suporte"},
    {"T", "tonelada"},
    {"TB", "tubo"},
    {"TBT", "tablete"},
    {"TIRA", "tira"},
    {"TL", "tela"},
    {"TM", "tambor"},
    {"TO", "tonel"},
    {"TRN", "turno"},
    {"TST", "teste"},
    {"TX", "taxa"},
    {"TXKM", "tonelada por quilômetro"},
    {"UN", "unidade"},
    {"UNMES", "unidade por mês"},
    {"UST", "unidade de serviço técnico"},
    {"VD", "vidro"},
    {"VG", "viagem"},
};

} // namespace

void CadastroMaterial::AbreTabela_CadastroMaterial(int filtro, const QString &texto)
{
    db::Sql condicao;
    // An empty text, or a filter other than these two, leaves the condition empty and loads the
    // whole table.
    if (!texto.isEmpty() && (filtro == PorDescricao || filtro == PorSigla)) {
        // The typed text is searched as it stands: "%" and "_" in it are plain characters.
        QString padrao = texto;
        // The backslash must be doubled first. "5%" becomes "5\%"; if "%" were escaped before it,
        // the added backslash would itself be doubled, giving "5\\%", where "%" is a wildcard
        // again.
        padrao.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        condicao = db::Sql((filtro == PorDescricao ? QStringLiteral(" WHERE DESCRICAO LIKE ?")
                                                   : QStringLiteral(" WHERE SIGLA LIKE ?")) +
                               QStringLiteral(" ESCAPE '\\'"),
                           {QLatin1Char('%') + padrao + QLatin1Char('%')});
    }
    const auto linhas = db_.consulta(QStringLiteral("SELECT SIGLA, DESCRICAO, SIGLA_TCE FROM CADUNIMEDIDA") + condicao +
                                  QStringLiteral(" ORDER BY SIGLA"));
    // Cleared only once the query has returned, so an exception from it leaves the earlier list in
    // place.
    unidades_.clear();
    for (const auto &r : linhas) {
        const QString tce = r.texto(2);
        // The code goes in twice, as edited and as stored value, so a freshly loaded row counts as
        // unchanged.
        unidades_.push_back({r.texto(0), r.texto(1), tce, tce});
    }
}

// An index outside the list is ignored and a longer code is cut to kTamanhoSiglaTce characters.
// The code is not looked up here; that waits for the save.
void CadastroMaterial::setSiglaTce(int i, const QString &sigla)
{
    if (i < 0 || i >= static_cast<int>(unidades_.size()))
        return;
    unidades_[static_cast<std::size_t>(i)].SIGLA_TCE = sigla.left(kTamanhoSiglaTce);
}

bool CadastroMaterial::temAlteracoes() const
{
    for (const auto &u : unidades_)
        if (u.alterada())
            return true;
    return false;
}

// The match is exact, case and blanks included: "KG" is found, "kg" and " KG" are not.
bool CadastroMaterial::siglaDoTce(const QString &sigla)
{
    for (const auto &c : kCodigosTce)
        if (sigla == QLatin1String(c.sigla))
            return true;
    return false;
}

// Gives the index of the first offending row, or -1. Only changed rows count, so a code already
// stored outside the table does not block saving other units; a blank code is accepted.
int CadastroMaterial::siglaDesconhecida(QString *mensagem) const
{
    for (std::size_t i = 0; i < unidades_.size(); ++i) {
        const UnidadeMedida &u = unidades_[i];
        const QString sigla = u.SIGLA_TCE.trimmed();
        if (!u.alterada() || sigla.isEmpty() || siglaDoTce(sigla))
            continue;
        // One arg() call with all three texts substitutes them together, so a "%2" typed in the
        // code is not taken for a placeholder.
        if (mensagem)
            *mensagem = QStringLiteral("A sigla \"%1\" informada para a unidade %2 (%3) não consta da tabela de "
                                       "unidades de medida do TCE e seria recusada no envio.\r"
                                       "Informe uma das siglas listadas ao lado, ou deixe em branco.")
                            .arg(sigla, u.SIGLA.trimmed(), u.DESCRICAO.trimmed());
        return static_cast<int>(i);
    }
    return -1;
}

bool CadastroMaterial::Grava_CadastroMaterial(QString *erro)
{
    if (!temAlteracoes())
        return true;
    // A refused code leaves the edits in memory, ready to be corrected.
    if (siglaDesconhecida(erro) >= 0)
        return false;
    try {
        db::Transacao t(db_);
        // An empty code is stored as NULL.
        for (const auto &u : unidades_)
            if (u.alterada())
                db_.executa({QStringLiteral("UPDATE CADUNIMEDIDA SET SIGLA_TCE = ? WHERE SIGLA = ?"),
                             {u.SIGLA_TCE.isEmpty() ? db::Valor(db::Nulo{}) : db::Valor(u.SIGLA_TCE), u.SIGLA}});
        t.confirma();
    } catch (const db::ErroBanco &e) {
        // Unlike a refused code, a database error puts every row back to its last stored code, so
        // the typed changes are lost.
        cancela();
        if (erro)
            *erro = e.mensagem();
        return false;
    }
    // Done only after the commit: earlier, a failed save would leave rows looking stored, and
    // cancela() could not bring the old codes back.
    for (auto &u : unidades_)
        u.SIGLA_TCE_gravada = u.SIGLA_TCE;
    return true;
}

void CadastroMaterial::cancela()
{
    for (auto &u : unidades_)
        u.SIGLA_TCE = u.SIGLA_TCE_gravada;
}

// Three heading lines, the last one empty, come before the codes, so "ADES", a tab and "adesivo"
// stand at index 3.
QStringList CadastroMaterial::referencia()
{
    QStringList l{QStringLiteral("Informar a sigla da Unidade de Medida "),
                  QStringLiteral("conforme padrão disponibilizado pelo TCE."), QString()};
    for (const auto &c : kCodigosTce)
        l << QString::fromLatin1(c.sigla) + QLatin1Char('\t') + QString::fromUtf8(c.descricao);
    return l;
}

} // namespace qorva::licitacon
