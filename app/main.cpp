// Program entry (the main window arrives with its own change).
int main()
{
    return 0;
}
