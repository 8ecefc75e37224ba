// The pictures of Qt's styles in the web build. Qt's widgets register them
// when the application is made, through the function below: some three
// hundred icons of file dialogs, media players, dock windows and the like,
// 0.4 MB of the download, of which the program shows one, the error box's
// icon. This definition takes the place of Qt's, whose part of the static Qt
// library is then left out of the link, and registers nothing: the icon the
// program shows is compiled in by itself, at the place Qt's styles look for
// it (platform/web/web.cmake).

int qInitResources_qstyle();

int qInitResources_qstyle()
{
    return 1;
}
