#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace qorva {

namespace db {
class Conexao;
}

// Oldest schema script the program works with.
inline constexpr int kScriptMinimo = 13244;

// The identity of the current user, handed over by the suite's main module
// in the environment variables QORVA_USUARIO_CODIGO, QORVA_USUARIO_NOME,
// QORVA_USUARIO_LOGIN and QORVA_USUARIO_NIVEL.
struct IdentidadeUsuario {
    QString codigo;
    QString nome;
    QString login;
    QString nivel; // at most three characters

    static IdentidadeUsuario doAmbiente();
};

QString mensagemVersaoBanco(const QString &nroScript);

// The schema gate: true when VERSAO.NROSCRIPT is at least the minimum. A null
// number or an empty table is refused. With `mostra` the refusal is shown.
bool VerificaVersaoBanco(db::Conexao &db, bool mostra);

// The gate's refusal as text, empty when the schema is recent enough; a
// database without the table VERSAO (of another system) is refused as one of
// unknown script. For the tools, which show no boxes.
QString RecusaVersaoBanco(db::Conexao &db);

// Makes sure the module's parameter row exists and has a resource form.
void SemeiaParametros(db::Conexao &db, const QDate &hoje = QDate::currentDate());

// Whether the "Parâmetros" button is offered to this user.
bool ParametrosVisivel(const QStringList &arguments, const IdentidadeUsuario &user);

} // namespace qorva
