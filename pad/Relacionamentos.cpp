/*
 * Reads, edits and saves the grid that ties entities, revenue records or budget units to the codes
 * the court's files need. An AbreTabela method sets tipo_ and loads linhas_; the titles, the
 * editable column, the value's width and the SQL all follow from tipo_. Edits stay in memory
 * through setValor until Grava writes them or cancela drops them, while replicaUnidade writes to
 * the database at once.
 */
#include "Relacionamentos.h"

#include <map>

namespace qorva::pad {

namespace {

// An emptied cell is stored as null, as the grid leaves it.
db::Valor valorGravado(const QString &valor)
{
    // Blanks alone count as emptied, so the row is found again by the filter for empty values.
    return valor.trimmed().isEmpty() ? db::Valor(db::Nulo{}) : db::Valor(valor);
}

} // namespace

// The count and order must match the columns selected in abre, which reads this many as cells and
// takes the next one as the row's key.
QStringList Relacionamento::titulos() const
{
    switch (tipo_) {
    case Entidades:
        return {QStringLiteral("Empresa"), QStringLiteral("Nome"), QStringLiteral("Un. Orçam.")};
    case Receitas:
        return {QStringLiteral("Empresa"), QStringLiteral("Ficha"), QStringLiteral("Código Receita"),
                QStringLiteral("Nome"), QStringLiteral("Un. Orçam.")};
    case Unidades:
        break;
    }
    return {QStringLiteral("Poder"), QStringLiteral("Orgão"), QStringLiteral("Unidade"), QStringLiteral("Identificador"),
            QStringLiteral("Nome")};
}

// Counted from 0, as an index into titulos(); abre and Grava use it on the row's cells as well.
int Relacionamento::colunaEditavel() const
{
    switch (tipo_) {
    case Entidades:
        return 2;
    case Receitas:
        return 4;
    case Unidades:
        break;
    }
    return 3;
}

int Relacionamento::tamanhoValor() const
{
    switch (tipo_) {
    case Entidades:
        return 4;
    case Receitas:
        return 10;
    case Unidades:
        break;
    }
    return 2;
}

// The kind is set before the reading because abre chooses its query by it. The rows loaded before
// are replaced, with any unsaved typing.
void Relacionamento::AbreTabela_RelacionaEntUniOrcam(bool somenteVazios)
{
    tipo_ = Entidades;
    abre(somenteVazios);
}

void Relacionamento::AbreTabela_RelacionaUniOrcam(bool somenteVazios)
{
    tipo_ = Unidades;
    abre(somenteVazios);
}

void Relacionamento::AbreTabela_RelacionaRecUniOrcam(bool somenteVazios)
{
    tipo_ = Receitas;
    abre(somenteVazios);
}

void Relacionamento::reabre() { abre(somenteVazios_); }

void Relacionamento::abre(bool somenteVazios)
{
    somenteVazios_ = somenteVazios;
    QString sql;
    switch (tipo_) {
    case Entidades:
        // EMPRESA is selected twice: as cell 0, and at index 3, just past the three titles, as the
        // key Grava updates by.
        sql = QStringLiteral("SELECT A.EMPRESA, A.NOME, A.TIPO_TCE4, A.EMPRESA FROM TABEMPRESA A") +
              (somenteVazios ? QStringLiteral(" WHERE (A.TIPO_TCE4 = '' OR A.TIPO_TCE4 IS NULL)") : QString()) +
              QStringLiteral(" ORDER BY A.EMPRESA");
        break;
    case Receitas:
        // The name comes from the valid codes of the revenue chart.
        sql = QStringLiteral("SELECT A.EMPRESA, A.FICHA, A.CODRE, R.NOMRE, A.TIPO_TCE, A.FICHA FROM RECDIS A"
                             " LEFT JOIN RECTAB R ON R.CODRE = A.CODRE AND R.VALIDO = 'S'") +
              (somenteVazios ? QStringLiteral(" WHERE (A.TIPO_TCE = '' OR A.TIPO_TCE IS NULL)") : QString()) +
              QStringLiteral(" ORDER BY A.CODRE, A.FICHA");
        break;
    case Unidades:
        sql = QStringLiteral("SELECT PODER, ORGAO, UNIDADE, CODTCE, NOME, CODLO FROM TABUNIDADE WHERE ") +
              (somenteVazios ? QStringLiteral("(CODTCE = '' OR CODTCE IS NULL) AND ") : QString()) +
              QStringLiteral("PODER < 90 ORDER BY CODLO");
        break;
    }
    const int editavel = colunaEditavel();
    const int nColunas = static_cast<int>(titulos().size());
    std::vector<LinhaRelacao> lidas;
    for (const db::Registro &r : db_.consulta(sql)) {
        LinhaRelacao l;
        for (int c = 0; c < nColunas; ++c)
            l.colunas << r.texto(c);
        if (tipo_ == Receitas)
            l.colunas[3] = l.colunas[3].left(60); // the grid's name column
        // lido keeps the stored text and valor takes the typing, which lets cancela go back
        // without reading the database.
        l.lido = l.valor = l.colunas[editavel];
        l.chave = r.valor(nColunas);
        // Column 0 is EMPRESA except for Unidades, where it is PODER; replicaUnidade relies on
        // this field for Receitas only.
        l.empresa = r.inteiro(0);
        lidas.push_back(std::move(l));
    }
    linhas_ = std::move(lidas);
}

QString Relacionamento::texto(int linha, int coluna) const
{
    if (linha < 0 || linha >= static_cast<int>(linhas_.size()))
        return {};
    const LinhaRelacao &l = linhas_[static_cast<std::size_t>(linha)];
    // The editable cell comes from valor, so unsaved typing shows; colunas catches up only after
    // Grava.
    if (coluna == colunaEditavel())
        return l.valor;
    return l.colunas.value(coluna);
}

// A refused value leaves the row as it was. A longer one is cut and still accepted: for Entidades
// "12345" becomes "1234".
bool Relacionamento::setValor(int linha, const QString &valor)
{
    if (linha < 0 || linha >= static_cast<int>(linhas_.size()) || !recusaValor(valor).isEmpty())
        return false;
    linhas_[static_cast<std::size_t>(linha)].valor = valor.left(tamanhoValor());
    return true;
}

// Blanks around the digits are ignored and an empty text passes, which is how a code is cleared;
// "1 2" is refused.
QString Relacionamento::recusaValor(const QString &valor) const
{
    // The court's files carry these codes as numbers: a letter would be lost there.
    for (const QChar c : valor.trimmed())
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return mensagemSomenteNumeros();
    return {};
}

QString Relacionamento::mensagemSomenteNumeros() const
{
    return tipo_ == Unidades ? QStringLiteral("Informe somente números no código do SIAPC!")
                             : QStringLiteral("Informe somente números no código da unidade orçamentária!");
}

bool Relacionamento::temAlteracoes() const
{
    for (const auto &l : linhas_)
        if (l.alterada())
            return true;
    return false;
}

// With nothing changed it returns true without opening a transaction. The changed rows are
// confirmed together, and only a db::ErroBanco becomes false with its message; other exceptions
// reach the caller.
bool Relacionamento::Grava(QString *erro)
{
    if (!temAlteracoes())
        return true;
    QString sql;
    switch (tipo_) {
    case Entidades:
        sql = QStringLiteral("UPDATE TABEMPRESA SET TIPO_TCE4 = ? WHERE EMPRESA = ?");
        break;
    case Receitas:
        sql = QStringLiteral("UPDATE RECDIS SET TIPO_TCE = ? WHERE FICHA = ?");
        break;
    case Unidades:
        sql = QStringLiteral("UPDATE TABUNIDADE SET CODTCE = ? WHERE CODLO = ?");
        break;
    }
    try {
        db::Transacao t(db_);
        for (const auto &l : linhas_)
            if (l.alterada())
                db_.executa({sql, {valorGravado(l.valor), l.chave}});
        t.confirma();
    } catch (const db::ErroBanco &e) {
        // What was typed stays in the grid, to be mended and saved again.
        if (erro)
            *erro = e.mensagem();
        return false;
    }
    // Reached only after confirma, so the rows count as stored only once the database has them.
    for (auto &l : linhas_) {
        l.lido = l.valor;
        l.colunas[colunaEditavel()] = l.valor;
    }
    return true;
}

void Relacionamento::cancela()
{
    for (auto &l : linhas_)
        l.valor = l.lido;
}

// Gives the row's current value, typed or stored, to every RECDIS record of its EMPRESA, including
// those the grid does not list. A database error is not caught here.
void Relacionamento::replicaUnidade(int linha)
{
    if (tipo_ != Receitas || linha < 0 || linha >= static_cast<int>(linhas_.size()))
        return;
    // This reference points into linhas_, which reabre replaces, so it must not be used after that
    // call.
    const LinhaRelacao &origem = linhas_[static_cast<std::size_t>(linha)];
    const qint64 empresa = origem.empresa;
    db_.executa({QStringLiteral("UPDATE RECDIS SET TIPO_TCE = ? WHERE EMPRESA = ?"),
                 {valorGravado(origem.valor), empresa}});
    // The entity's records now hold the replicated unit; what was typed for
    // other entities' records is not lost by the reading.
    std::map<qint64, QString> pendentes;
    for (const auto &l : linhas_)
        if (l.alterada() && l.empresa != empresa)
            pendentes[std::get<qint64>(l.chave)] = l.valor;
    reabre();
    // Matching goes by FICHA, not by position: when only empty rows are listed, the records just
    // filled drop out and the others move up. Only valor is restored, so lido still holds the
    // stored text and Grava will write the difference.
    for (auto &l : linhas_)
        if (auto it = pendentes.find(std::get<qint64>(l.chave)); it != pendentes.end())
            l.valor = it->second;
}

// ORGAO "02" with UNIDADE "01" gives "0201 - " and the name. DISTINCT covers the pair, so one code
// under two names gives two lines.
QStringList Relacionamento::CarregaMemo_RelacionaEntUniOrcam(db::Conexao &db)
{
    QStringList linhas;
    for (const db::Registro &r : db.consulta(QStringLiteral("SELECT DISTINCT ORGAO || UNIDADE AS CODIGO, NOME FROM TABUNIDADE"
                                                    " WHERE PODER < 90 ORDER BY 1")))
        linhas << r.texto(0) + QStringLiteral(" - ") + r.texto(1);
    return linhas;
}

// Each entry begins with its two-digit code, the width tamanhoValor allows for Unidades.
QStringList Relacionamento::identificadoresTce()
{
    return {QStringLiteral("01 - Prefeitura Municipal"),
            QStringLiteral("02 - Câmara Municipal"),
            QStringLiteral("03 - Secretaria da Educação"),
            QStringLiteral("04 - Secretaria da Saúde"),
            QStringLiteral("05 - RPPS (exceto Autarquia) "),
            QStringLiteral("06 - Autarquia (exceto RPPS) "),
            QStringLiteral("07 - Autarquia (RPPS)"),
            QStringLiteral("08 - Fundação"),
            QStringLiteral("09 - Empresa Estatal Dependente"),
            QStringLiteral("10 - Empresa Estatal Não Dependente"),
            QStringLiteral("11 - Consórcio"),
            QStringLiteral("12 - Outras")};
}

// Tests the third and fourth characters: "0200" is true, "0201" false, and a code shorter than
// four characters is false.
bool Relacionamento::unidadeSintetica(const QString &codigo) { return codigo.mid(2, 2) == QStringLiteral("00"); }

} // namespace qorva::pad
